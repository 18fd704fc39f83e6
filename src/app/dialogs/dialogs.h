#pragma once
// Every small dialog of the application and the document's host, for the
// code that opens them. Each function is modal and returns what the user
// confirmed, or nothing on Cancel.

#include "app/dialogs/border_color_dialog.h"
#include "app/dialogs/color_dialogs.h"
#include "app/dialogs/colors_dialog.h"
#include "app/dialogs/general_options_dialog.h"
#include "app/dialogs/info_dialogs.h"
#include "app/dialogs/interface_dialog.h"
#include "app/dialogs/pattern_size_dialog.h"
#include "app/dialogs/pattern_type_dialog.h"
#include "app/dialogs/posterize_dialog.h"
#include "app/dialogs/project_path_dialog.h"
#include "app/dialogs/resize_dialog.h"
#include "app/dialogs/rotate_dialog.h"
#include "app/dialogs/select_color_dialog.h"
#include "app/dialogs/smart_tune_dialog.h"
#include "app/dialogs/spin_value_dialog.h"
