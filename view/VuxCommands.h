// The program's own command ids and the view's popup menu: the view handles every one of them, and
// the resource tables of app/ name them in the menus, the tool bar and the string table.
#pragma once

constexpr unsigned IDR_POPUP = 103; // the view's popup menu; its first submenu is shown

// The find bar at the bottom of a document window: its template and controls. Its two search
// buttons send ID_EDIT_FIND_NEXT and ID_EDIT_FIND_PREVIOUS, its close button (and Escape) IDCANCEL.
constexpr unsigned IDD_FINDBAR = 120;
constexpr int IDC_FIND_TEXT = 121;       // the text to find
constexpr int IDC_FIND_MATCH_CASE = 122; // check box: capitals and small letters differ
constexpr int IDC_FIND_STATUS = 123;     // "見つかりません" when there is no match

constexpr unsigned ID_VIEW_ORIGINAL = 32768;
constexpr unsigned ID_VIEW_CONVERTED = 32769;
constexpr unsigned ID_HELP_AUTHOR_PAGE = 32770;
constexpr unsigned ID_DATA_JIS2SJIS = 32771;
constexpr unsigned ID_DATA_EUC2SJIS = 32772;
constexpr unsigned ID_DATA_RESTORE_ESC = 32773;
constexpr unsigned ID_TOOL_OPTIONS = 32774;
constexpr unsigned ID_DATA_REDECODE_QP = 32776;
constexpr unsigned ID_DATA_REDECODE_URL = 32777;
constexpr unsigned ID_DATA_DECODE_MAIL = 32778;       // メール全体をデコード
constexpr unsigned ID_DATA_DECODE_CANDIDATES = 32779; // デコード候補…
constexpr unsigned ID_EDIT_SELECT_ALL_TEXT = 32780;   // すべて選択
constexpr unsigned ID_EDIT_FIND_TEXT = 32781;         // 検索: the find bar
constexpr unsigned ID_EDIT_FIND_NEXT = 32782;         // 次を検索
constexpr unsigned ID_EDIT_FIND_PREVIOUS = 32783;     // 前を検索

// The status bar pane naming the list shown, the steps that made it and its line count.
constexpr unsigned ID_INDICATOR_LIST = 34816;
// The words of the steps that make a list (string table); CVuxDoc::m_steps records their ids.
constexpr unsigned IDS_STEP_PASTE = 34817;
constexpr unsigned IDS_STEP_QP = 34818;
constexpr unsigned IDS_STEP_URL = 34819;
constexpr unsigned IDS_STEP_JIS2SJIS = 34820;
constexpr unsigned IDS_STEP_EUC2SJIS = 34821;
constexpr unsigned IDS_STEP_RESTORE_ESC = 34822;
constexpr unsigned IDS_STEP_MAIL = 34823;
constexpr unsigned IDS_STEP_FILE = 34824;
constexpr unsigned IDS_STEP_DROP = 34825;
// The steps of a decoding chain beyond those above (ChainSteps.h): Base64, the lost-ESC repairs of
// "?" and "^[", the charset read (one id each, from IDS_STEP_CHARSET_FIRST) and the mojibake
// reversals (two ids each, from IDS_STEP_REVERSAL_FIRST).
constexpr unsigned IDS_STEP_BASE64 = 34826;
constexpr unsigned IDS_STEP_RESTORE_ESC_QMARK = 34827;
constexpr unsigned IDS_STEP_RESTORE_ESC_CARET = 34828;
constexpr unsigned IDS_STEP_CHARSET_FIRST = 34829;
constexpr unsigned IDS_STEP_REVERSAL_FIRST = 34840;
