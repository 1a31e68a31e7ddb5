// Numbers of the dialog template and its controls, shared by the resource script, the dialog and
// its driver.
#pragma once

#define IDD_TARVIK_DIALOG 102

#define IDC_CF_PATH 1008
#define IDC_OUTPUT_DIR 1009
#define IDC_CHOOSE_FILE 1010
#define IDC_CHOOSE_FOLDER 1011
#define IDC_READ 1012
#define IDC_QUIT 1013
#define IDC_VERSION_LABEL 1014
#define IDC_HEADING_LABEL 1015
#define IDC_CF_PATH_LABEL 1016
#define IDC_OUTPUT_DIR_LABEL 1017

/// The program carries no icon under this number, so its window shows the system's default.
#define IDR_MAIN_ICON 32512
