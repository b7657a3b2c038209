// Ids shared by the resource script and the code: dialogs, icons, controls.
#pragma once

// Dialogs and icons
#define IDD_RETRIEVING 100
#define IDD_MAIN 101
#define IDD_PROGRESS 113
#define IDI_TRELLIS 1  // application icon: Explorer shows the lowest-numbered icon
#define IDI_TICK 105
#define IDI_PLEASE_WAIT 114  // information sign of the progress window

// Main dialog: closing commands and help
#define IDC_OK_BUTTON 1033
#define IDC_CANCEL_BUTTON 1034
#define IDC_EXIT_BUTTON 1013
#define IDC_HELP_BUTTON 104

// Main dialog: product buttons (product index = id - IDC_PRODUCT_FIRST)
#define IDC_PRODUCT_GROUP 1035
#define IDC_PRODUCT_FIRST 1000
#define IDC_PRODUCT_CLASH 1000
#define IDC_PRODUCT_DATA 1001
#define IDC_PRODUCT_DESIGN 1002
#define IDC_PRODUCT_DRAW 1003
#define IDC_PRODUCT_EQP 1004
#define IDC_PRODUCT_ISO 1005
#define IDC_PRODUCT_MODEL 1006
#define IDC_PRODUCT_PROJEC 1007
#define IDC_PRODUCT_REPORT 1008
#define IDC_PRODUCT_REVIEW 1009
#define IDC_PRODUCT_SHELL 1010
#define IDC_PRODUCT_ZYN2D 1011
#define IDC_PRODUCT_LAST 1011

// Main dialog: check marks beside the product buttons (product index + IDC_MARK_FIRST)
#define IDC_MARK_FIRST 1021
#define IDC_MARK_CLASH 1021
#define IDC_MARK_DATA 1022
#define IDC_MARK_DESIGN 1023
#define IDC_MARK_DRAW 1024
#define IDC_MARK_EQP 1025
#define IDC_MARK_ISO 1026
#define IDC_MARK_MODEL 1027
#define IDC_MARK_PROJEC 1028
#define IDC_MARK_REPORT 1029
#define IDC_MARK_REVIEW 1030
#define IDC_MARK_SHELL 1031
#define IDC_MARK_ZYN2D 1032

// Main dialog: queue editing controls
#define IDC_CONFIGURED_GROUP 1036
#define IDC_QUEUE_LABEL 1037
#define IDC_QUEUE_LIST 1015
#define IDC_REMOTE_NODE 1016
#define IDC_NODE_LIST 1017
#define IDC_OVERWRITE 1018

// Main dialog: options
#define IDC_ENABLE_ALL 118
#define IDC_OPTIONS_GROUP 102
#define IDC_SOURCE_FILE 116
#define IDC_SOURCE_MACHINE 117
