// Resource identifiers of Zorvat: strings, bitmaps, icons, sounds, dialog templates and the
// controls of the templates. Shared by the resource script and the program.
#pragma once

// ---- String table ----

// Names.
#define IDS_APP_NAME 1
#define IDS_APP_TITLE 2
#define IDS_MAKER_NAME 3

// Window class names of the child windows.
#define IDS_MENU_CLASS 50
#define IDS_TITLE_CLASS 51
#define IDS_MAZE_CLASS 52

// Messages.
#define IDS_ERR_SETTINGS 500
#define IDS_ERR_REGISTER_MAIN 1000
#define IDS_ERR_REGISTER_MENU 1001
#define IDS_ERR_REGISTER_TITLE 1002
#define IDS_ERR_REGISTER_MAZE 1003
#define IDS_ERR_CREATE_MAIN 1100
#define IDS_ERR_CREATE_MENU 1101
#define IDS_ERR_CREATE_TITLE 1102
#define IDS_ERR_CREATE_MAZE 1103
#define IDS_ERR_OPTIONS_BUTTON 1200
#define IDS_ERR_ABOUT_BUTTON 1201
#define IDS_ERR_RETURN_BUTTON 1202
#define IDS_ERR_RESTART_BUTTON 1203
#define IDS_ERR_LOGO_SPRITE 1300
#define IDS_ERR_COPYRIGHT_SPRITE 1301
#define IDS_ERR_TAP_TO_START_SPRITE 1302
#define IDS_ERR_TIME_SPRITE 1303
#define IDS_ERR_TITLE_TIMER 1400
#define IDS_ERR_MAZE_TIMER 1401
#define IDS_ERR_COMMAND 1500
#define IDS_ERR_FONT_BITMAP 1600
#define IDS_QUIT_GAME 2100
#define IDS_GAME_WON 2500
#define IDS_GAME_OVER 2501

// Page header titles.
#define IDS_ABOUT_TITLE 2000
#define IDS_OPTIONS_TITLE 2002

// Timer mode descriptions.
#define IDS_STOPWATCH_TEXT 2510
#define IDS_COUNT_DOWN_TEXT 2511

// ---- Bitmaps ----

#define IDB_TIME_FRAME 102
#define IDB_DIGITS 103
#define IDB_LINE 104
#define IDB_LOGO 105
#define IDB_ABOUT_BUTTON 106
#define IDB_OPTIONS_BUTTON 108
#define IDB_RESTART_BUTTON 109
#define IDB_RETURN_BUTTON 110
#define IDB_COPYRIGHT 111
#define IDB_TILE 113
#define IDB_TAP_TO_START 114

// ---- Icons ----

#define IDI_EMBLEM 101
#define IDI_SPEAKER 116

// ---- Sounds (resource type "WAVE") ----

#define IDW_TIME_OUT 118
#define IDW_WIN 122

// ---- Dialog templates and their controls ----

#define IDD_ABOUT 112
#define IDD_GENERAL 113
#define IDD_MAZE_SIZE 114
#define IDD_TIMER 115

#define IDC_STATIC (-1)
#define IDC_HEADER 1000
#define IDC_ENABLE_SOUND 1001
#define IDC_SIZE_SLIDER 1002
#define IDC_SIZE_PREVIEW 1004
#define IDC_STOPWATCH 1006
#define IDC_COUNT_DOWN 1007
#define IDC_TIME_LIMIT 1009
#define IDC_DESCRIPTION 1011

// ---- Styles the templates use ----
// The resource compiler sees no platform header, so the script gets the platform's values here;
// the program takes them from <windows.h>.
#ifdef RC_INVOKED

#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_VSCROLL 0x00200000L
#define WS_SYSMENU 0x00080000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L

#define DS_SETFONT 0x40L

#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_BITMAP 0x0000000EL

#define BS_AUTOCHECKBOX 0x00000003L
#define BS_GROUPBOX 0x00000007L
#define BS_AUTORADIOBUTTON 0x00000009L

#define CBS_DROPDOWNLIST 0x0003L

#define TBS_AUTOTICKS 0x0001

#endif  // RC_INVOKED
