#pragma once
// What a print or preview job draws. The view keeps the last one chosen.

namespace pigmenta {

enum PrintSubject : int {
    PRINT_INITIAL = 0,
    PRINT_CONVERTED = 1,
    PRINT_PATTERN = 2,
    PRINT_COLOR_KEY = 3, // colour key and material list: always one page
};

} // namespace pigmenta
