/*
 * Builds all of the program's resource tables in code. There are menu trees, the string table, the
 * accelerator table, image paths and dialog templates, and each comes from its own helper.
 * VuxResources gathers them once into one CResourceTables. Menu items come from small CMenuItemDef
 * factory functions, so an item used in several menus keeps its caption and command id in one
 * place. The tool bar and status bar arrays sit outside the tables, and CMainFrame passes them
 * with explicit counts.
 */
#include "VuxResources.h"

#include "ChainSteps.h"
#include "DecodeCandidatesDlg.h"
#include "OptDlg.h"
#include "Resource.h"
#include "StdIds.h"

// Left to right. The two ID_SEPARATOR entries leave gaps, so the 10 entries make 8 buttons in
// three groups: New, Open and Save; Cut, Copy and Paste; Print and About.
const UINT g_vuxToolBarButtons[10] = {
    ID_FILE_NEW,  ID_FILE_OPEN,  ID_FILE_SAVE, ID_SEPARATOR,  ID_EDIT_CUT,
    ID_EDIT_COPY, ID_EDIT_PASTE, ID_SEPARATOR, ID_FILE_PRINT, ID_APP_ABOUT,
};

// Left to right. The plain ID_SEPARATOR pane comes first, and the KANA, CAPS, NUM and SCRL panes
// take their texts from their ID_INDICATOR entries in Strings.
const UINT g_vuxIndicators[6] = {
    ID_SEPARATOR,      ID_INDICATOR_LIST, ID_INDICATOR_KANA,
    ID_INDICATOR_CAPS, ID_INDICATOR_NUM,  ID_INDICATOR_SCRL,
};

namespace {

using M = CMenuItemDef;

// Menu captions put "&" before the Latin mnemonic letter; the half-width kana after it stays as
// a reading aid. "\t…" is a shortcut label; the keys come from the accelerator table.
M FileNew() {
    // Used by both File menus, the one with no document and the one with a document, so a change
    // here reaches both.
    return M::Command(ID_FILE_NEW, "新規作成(&Nｼ)\tCtrl+N");
}
M FileOpen() {
    return M::Command(ID_FILE_OPEN, "開く(&Oﾋ)...\tCtrl+O");
}
M FilePrintSetup() {
    return M::Command(ID_FILE_PRINT_SETUP, "プリンタの設定(&Rﾌ)...");
}
M FileRecent() {
    // The first of the four recent-file ids that Strings gives prompts to; four matches the
    // LoadStdProfileSettings(4) call in CVuxApp::InitInstance.
    return M::Command(ID_FILE_MRU_FILE1, "以前開いたファイル", true);
}
M AppExit() {
    return M::Command(ID_APP_EXIT, "終了(&Xﾘ)");
}
M ViewToolBar() {
    // ViewToolBar and ViewStatusBar are shared by the no-document View menu and ViewMenu.
    return M::Command(ID_VIEW_TOOLBAR, "ツールバー(&Tﾊ)");
}
M ViewStatusBar() {
    return M::Command(ID_VIEW_STATUS_BAR, "ステータス バー(&Sｽ)");
}
M AppAbout() {
    // Appears in all three Help menus; CVuxApp::OnAppAbout answers it.
    return M::Command(ID_APP_ABOUT, "バージョン情報(&Aﾊ)...");
}
M AuthorPage() {
    // Has no mnemonic. It sits in the document Help menu and the popup's Help menu, but not in the
    // no-document one.
    return M::Command(ID_HELP_AUTHOR_PAGE, "作者のホームページへ");
}

// Shared by the document menu bar and the popup. Select all and the three find items use their own
// ids (ID_EDIT_SELECT_ALL_TEXT, ID_EDIT_FIND_TEXT and the rest). They do not use the framework's
// ID_EDIT_SELECT_ALL and ID_EDIT_FIND, which have prompts in Strings but appear in no menu.
M EditMenu() {
    return M::Popup("編集(&Eｼ)", {M::Command(ID_EDIT_UNDO, "アンドゥ(&Uｱ)\tCtrl+Z"), M::Separator(),
                                  M::Command(ID_EDIT_CUT, "切り取り(&Tｷ)\tCtrl+X"),
                                  M::Command(ID_EDIT_COPY, "コピー(&Cｺ)\tCtrl+C"),
                                  M::Command(ID_EDIT_PASTE, "貼り付け(&Pﾊ)\tCtrl+V"), M::Separator(),
                                  M::Command(ID_EDIT_SELECT_ALL_TEXT, "すべて選択(&Aｽ)\tCtrl+A"),
                                  M::Separator(), M::Command(ID_EDIT_FIND_TEXT, "検索(&Fｹ)...\tCtrl+F"),
                                  M::Command(ID_EDIT_FIND_NEXT, "次を検索(&Nﾂ)\tF3"),
                                  M::Command(ID_EDIT_FIND_PREVIOUS, "前を検索(&Vﾏ)\tShift+F3")});
}

// The original and converted data items come first and have no mnemonic; the two shared bar
// toggles follow the separator.
M ViewMenu() {
    return M::Popup("表示(&Vﾋ)", {M::Command(ID_VIEW_ORIGINAL, "元のデータ"),
                                  M::Command(ID_VIEW_CONVERTED, "変換済みデータ"), M::Separator(),
                                  ViewToolBar(), ViewStatusBar()});
}

// Both conversions, like every command in the ﾃﾞｰﾀ menus, are in the list that
// CVuxApp::InitInstance passes to AfxSetListChangingCommands.
M CodeConversionMenu() {
    return M::Popup("文字コード変換", {M::Command(ID_DATA_JIS2SJIS, "JIS->Shift_JIS"),
                                       M::Command(ID_DATA_EUC2SJIS, "EUC->Shift_JIS")});
}

// Below the re-decoding, in the menu bar's and the popup's ﾃﾞｰﾀ menus alike.
M DecodeMail() {
    return M::Command(ID_DATA_DECODE_MAIL, "メール全体をデコード");
}
M DecodeCandidates() {
    // Its caption ends in a single ellipsis character, where the other dialog items use three
    // periods.
    return M::Command(ID_DATA_DECODE_CANDIDATES, "デコード候補…");
}

// Shared by the document menu bar and the popup; Options is its only item.
M ToolMenu() {
    return M::Popup("ﾂｰﾙ(&T)", {M::Command(ID_TOOL_OPTIONS, "オプション(&O)")});
}

// Each entry pairs a menu id with its top-level items. IDR_MAINFRAME and IDR_VUXTYPE are the ids
// that CVuxApp::InitInstance passes to LoadFrame and CMultiDocTemplate. The popup's ﾃﾞｰﾀ submenu
// differs from the menu bar's. It lists ID_DATA_REDECODE_QP directly under the caption 再デコード, and
// it has no URL re-decode item. Its Help submenu lacks the help index.
std::vector<CMenuDef> Menus() {
    return {
        // The frame's menu while no document window is open.
        {IDR_MAINFRAME,
         {M::Popup("ﾌｧｲﾙ(&Fﾌ)", {FileNew(), FileOpen(), M::Separator(), FilePrintSetup(), M::Separator(),
                                 FileRecent(), M::Separator(), AppExit()}),
          M::Popup("表示(&Vﾋ)", {ViewToolBar(), ViewStatusBar()}), M::Popup("ﾍﾙﾌﾟ(&Hﾍ)", {AppAbout()})}},
        // The menu while a document window is active.
        {IDR_VUXTYPE,
         {M::Popup("ﾌｧｲﾙ(&Fﾌ)", {FileNew(), FileOpen(), M::Command(ID_FILE_CLOSE, "閉じる(&Cﾄ)"),
                                 M::Command(ID_FILE_SAVE, "上書き保存(&Sｳ)\tCtrl+S"),
                                 M::Command(ID_FILE_SAVE_AS, "名前を付けて保存(&Aﾅ)..."), M::Separator(),
                                 M::Command(ID_FILE_PRINT, "印刷(&Pｲ)...\tCtrl+P"),
                                 M::Command(ID_FILE_PRINT_PREVIEW, "印刷プレビュー(&Vﾚ)"), FilePrintSetup(),
                                 M::Separator(), FileRecent(), M::Separator(), AppExit()}),
          EditMenu(), ViewMenu(),
          M::Popup("ﾃﾞｰﾀ(&D)", {CodeConversionMenu(), M::Command(ID_DATA_RESTORE_ESC, "ESCを復元"),
                                M::Popup("再デコード", {M::Command(ID_DATA_REDECODE_QP, "Quoted-printable"),
                                                        M::Command(ID_DATA_REDECODE_URL, "URLエンコード")}),
                                DecodeMail(), DecodeCandidates()}),
          ToolMenu(),
          M::Popup("ｳｨﾝﾄﾞｳ(&Wｳ)", {M::Command(ID_WINDOW_NEW, "新しいウィンドウを開く(&Nｱ)"),
                                   M::Command(ID_WINDOW_CASCADE, "重ねて表示(&Cｶ)"),
                                   M::Command(ID_WINDOW_TILE_HORZ, "並べて表示(&Tﾅ)"),
                                   M::Command(ID_WINDOW_ARRANGE, "アイコンの整列(&Aｾ)")}),
          M::Popup("ﾍﾙﾌﾟ(&Hﾍ)", {M::Command(ID_HELP_INDEX, "ヘルプ...\tF1"), AppAbout(), AuthorPage()})}},
        // The view's popup menu: its first submenu is shown.
        {IDR_POPUP,
         {M::Popup("Sub",
                   {EditMenu(), ViewMenu(),
                    M::Popup("ﾃﾞｰﾀ(&D)", {CodeConversionMenu(), M::Command(ID_DATA_RESTORE_ESC, "ESCを復元"),
                                          M::Command(ID_DATA_REDECODE_QP, "再デコード"), DecodeMail(),
                                          DecodeCandidates()}),
                    ToolMenu(), M::Popup("ﾍﾙﾌﾟ(&Hﾍ)", {AppAbout(), AuthorPage()})})}},
    };
}

// Status bar prompts of the commands (none for 32771 to 32773), the titles and the pane texts.
std::vector<CStringDef> Strings() {
    // Pairs of id and text. The list is built into a local vector so that ChainStepStrings can be
    // appended after the fixed entries. IDR_MAINFRAME and AFX_IDS_APP_TITLE carry the same title.
    // The IDS_STEP entries near the end hold short step names.
    std::vector<CStringDef> strings = {
        {IDR_MAINFRAME, "Windows アプリケーション VUX"},
        {IDR_VUXTYPE, "\nVux\nVUX ﾄﾞｷｭﾒﾝﾄ"},
        {ID_VIEW_ORIGINAL, "元のデータを表示"},
        {ID_VIEW_CONVERTED, "変換済みのデータを表示します"},
        {ID_HELP_AUTHOR_PAGE, "作者のホームページへ飛ぶ"},
        {ID_TOOL_OPTIONS, "オプションを指定します"},
        {ID_DATA_REDECODE_QP, "Quoted-printableからもう一度デコードします"},
        {ID_DATA_REDECODE_URL, "URLエンコードとみなしてデコードします"},
        {ID_DATA_DECODE_MAIL, "元のデータをメール全体としてデコードします"},
        {ID_DATA_DECODE_CANDIDATES, "元のデータのデコード候補を並べて選びます"},
        {ID_EDIT_SELECT_ALL_TEXT, "表示中のデータをすべて選択します"},
        {ID_EDIT_FIND_TEXT, "表示中のデータから文字列を探します"},
        {ID_EDIT_FIND_NEXT, "探している文字列の次の箇所を選択します"},
        {ID_EDIT_FIND_PREVIOUS, "探している文字列の前の箇所を選択します"},
        {AFX_IDS_APP_TITLE, "Windows アプリケーション VUX"},
        {AFX_IDS_IDLEMESSAGE, "ﾚﾃﾞｨ"},
        {ID_FILE_NEW, "新規にﾌｧｲﾙを作成"},
        {ID_FILE_OPEN, "保存されているﾌｧｲﾙを開く"},
        {ID_FILE_CLOSE, "作業中のｳｨﾝﾄﾞｳを閉じる"},
        {ID_FILE_SAVE, "作業中のﾌｧｲﾙを上書きして保存"},
        {ID_FILE_SAVE_AS, "作業中のﾌｧｲﾙを新しい名前で保存"},
        {ID_FILE_PAGE_SETUP, "印刷の設定変更"},
        {ID_FILE_PRINT_SETUP, "ﾌﾟﾘﾝﾀと印刷の設定変更"},
        {ID_FILE_PRINT, "作業中の文書を印刷"},
        {ID_FILE_PRINT_PREVIEW, "ﾍﾟｰｼﾞ全体を表示して印刷前に確認"},
        {ID_FILE_MRU_FILE1, "この文書を開く"},
        {ID_FILE_MRU_FILE2, "この文書を開く"},
        {ID_FILE_MRU_FILE3, "この文書を開く"},
        {ID_FILE_MRU_FILE4, "この文書を開く"},
        {ID_EDIT_CLEAR, "選択された範囲を削除"},
        {ID_EDIT_CLEAR_ALL, "すべてを削除"},
        {ID_EDIT_COPY, "選択した範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存"},
        {ID_EDIT_CUT, "選択した範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存"},
        {ID_EDIT_FIND, "指定した文字列の検索"},
        {ID_EDIT_PASTE, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容をｶｰｿﾙのある位置に貼り付け"},
        {ID_EDIT_REPEAT, "直前に行った動作を繰り返す"},
        {ID_EDIT_REPLACE, "指定した文字列の置換"},
        {ID_EDIT_SELECT_ALL, "文書全体を選択"},
        {ID_EDIT_UNDO, "直前に行った動作を戻す"},
        {ID_EDIT_REDO, "以前に行った動作をﾘﾄﾞｩ"},
        {ID_WINDOW_NEW, "新しい文書ｳｨﾝﾄﾞｳを開く"},
        {ID_WINDOW_ARRANGE, "ｳｨﾝﾄﾞｳの下部にｱｲｺﾝを整列"},
        {ID_WINDOW_CASCADE, "ｳｨﾝﾄﾞｳを重ねて表示"},
        {ID_WINDOW_TILE_HORZ, "ｳｨﾝﾄﾞｳを水平に並べて表示"},
        {ID_WINDOW_TILE_VERT, "ｳｨﾝﾄﾞｳを垂直に並べて表示"},
        {ID_WINDOW_SPLIT, "作業中のｳｨﾝﾄﾞｳを分割"},
        {ID_APP_ABOUT, "ﾌﾟﾛｸﾞﾗﾑ情報､ﾊﾞｰｼﾞｮﾝ､版権の表示"},
        {ID_APP_EXIT, "VUX を終了し、文書の保存を確認"},
        {ID_HELP_INDEX, "ヘルプ"},
        {ID_NEXT_PANE, "次のｳｨﾝﾄﾞｳに切り替える"},
        {ID_PREV_PANE, "前のｳｨﾝﾄﾞｳに切り替える"},
        {ID_INDICATOR_EXT, "EXT"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
        {ID_INDICATOR_OVR, "OVR"},
        {ID_INDICATOR_REC, "REC"},
        {ID_INDICATOR_KANA, "KANA"},
        {ID_VIEW_TOOLBAR, "ﾂｰﾙﾊﾞｰの表示または非表示"},
        {ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽﾊﾞｰの表示または非表示"},
        // The steps that made a list, as the status bar names them.
        {IDS_STEP_PASTE, "貼り付け"},
        {IDS_STEP_QP, "QP"},
        {IDS_STEP_URL, "URL"},
        {IDS_STEP_JIS2SJIS, "JIS→SJIS"},
        {IDS_STEP_EUC2SJIS, "EUC→SJIS"},
        {IDS_STEP_RESTORE_ESC, "ESC復元"},
        {IDS_STEP_MAIL, "メール"},
        {IDS_STEP_FILE, "ファイル"},
        {IDS_STEP_DROP, "ドロップ"},
    };
    // The steps of the decoding chains that the explorer applies.
    strings.insert(strings.end(), ChainStepStrings().begin(), ChainStepStrings().end());
    return strings;
}

// Every key of the table sends a command; Undo, Print and the pane switches are greyed, so those
// keys do nothing visible.
std::vector<CAccelTableDef> Accelerators() {
    // A single table under IDR_MAINFRAME, holding pairs of key text and command id. Alt+Backspace,
    // Shift+Del, Ctrl+Ins and Shift+Ins are second keys for Undo, Cut, Copy and Paste. The
    // shortcut labels after the tabs in the menu captions are written separately, so they must be
    // kept in step with these keys by hand.
    return {{IDR_MAINFRAME,
             {{"Ctrl+N", ID_FILE_NEW},
              {"Ctrl+O", ID_FILE_OPEN},
              {"Ctrl+S", ID_FILE_SAVE},
              {"Ctrl+P", ID_FILE_PRINT},
              {"Ctrl+Z", ID_EDIT_UNDO},
              {"Ctrl+X", ID_EDIT_CUT},
              {"Ctrl+C", ID_EDIT_COPY},
              {"Ctrl+V", ID_EDIT_PASTE},
              {"Alt+Backspace", ID_EDIT_UNDO},
              {"Shift+Del", ID_EDIT_CUT},
              {"Ctrl+Ins", ID_EDIT_COPY},
              {"Shift+Ins", ID_EDIT_PASTE},
              {"F6", ID_NEXT_PANE},
              {"Shift+F6", ID_PREV_PANE},
              {"Ctrl+A", ID_EDIT_SELECT_ALL_TEXT},
              {"Ctrl+F", ID_EDIT_FIND_TEXT},
              {"F3", ID_EDIT_FIND_NEXT},
              {"Shift+F3", ID_EDIT_FIND_PREVIOUS}}}};
}

// The about box, then the options dialog (its template is kept with COptDlg). Sizes in dialog
// units; the about box's last line shows the home page address, filled in from the profile when
// the dialog opens.
std::vector<CDialogTemplateDef> Dialogs() {
    // Each template gives its id, caption, font face and size, position, width and height, then
    // its controls. A control lists its kind, id, text, position, size and style. The about box's
    // IDC_HOMEPAGE and IDC_NOTE statics have empty text: CAboutDlg fills the first and binds the
    // second to m_note. In the find bar, Find next is the default button, and the close button
    // carries IDCANCEL.
    return {
        {IDD_ABOUTBOX,
         "VUX のバージョン情報",
         "System",
         10,
         34,
         22,
         217,
         93,
         {
             {CtlKind::Icon, IDC_STATIC, "", 11, 17, 18, 20, 0, IDR_MAINFRAME},
             {CtlKind::StaticLeft, IDC_STATIC, "VUX 文字化け修復ツール", 58, 10, 100, 8, WS_GROUP},
             {CtlKind::StaticCenter, IDC_STATIC, "フリーソフトウェアです", 50, 30, 119, 8, WS_GROUP},
             {CtlKind::DefPushButton, IDOK, "OK", 176, 6, 32, 14, WS_GROUP | WS_TABSTOP},
             {CtlKind::StaticLeft, IDC_STATIC, "by", 99, 50, 10, 8, WS_GROUP},
             {CtlKind::PushButton, IDC_AUTHOR, "Vux 開発チーム", 114, 45, 75, 14, WS_TABSTOP},
             {CtlKind::StaticCenter, IDC_STATIC, "ver.1.0.000", 86, 20, 45, 8, WS_GROUP},
             {CtlKind::StaticCenter, IDC_STATIC, "ご意見・ご感想は", 100, 60, 80, 8, WS_GROUP},
             {CtlKind::StaticCenter, IDC_STATIC, "ホームページへどうぞ", 100, 70, 95, 8, WS_GROUP},
             {CtlKind::StaticCenter, IDC_HOMEPAGE, "", 55, 80, 155, 8, WS_GROUP},
             {CtlKind::StaticLeft, IDC_NOTE, "", 5, 45, 35, 40, WS_GROUP},
             {CtlKind::GroupBox, IDC_STATIC, "", 45, 40, 170, 50, 0},
         }},
        COptDlg::Template(),
        CDecodeCandidatesDlg::Template(),
        // The find bar along the bottom of a document window: one row of controls.
        {IDD_FINDBAR,
         "",
         "System",
         10,
         0,
         0,
         410,
         16,
         {
             {CtlKind::StaticLeft, IDC_STATIC, "検索:", 4, 4, 20, 8},
             {CtlKind::Edit, IDC_FIND_TEXT, "", 26, 2, 110, 12, WS_TABSTOP},
             {CtlKind::DefPushButton, ID_EDIT_FIND_NEXT, "次を検索", 140, 2, 40, 12, WS_TABSTOP},
             {CtlKind::PushButton, ID_EDIT_FIND_PREVIOUS, "前を検索", 184, 2, 40, 12, WS_TABSTOP},
             {CtlKind::AutoCheckBox, IDC_FIND_MATCH_CASE, "大文字と小文字を区別", 228, 3, 84, 10, WS_TABSTOP},
             {CtlKind::StaticLeft, IDC_FIND_STATUS, "", 316, 4, 56, 8},
             {CtlKind::PushButton, IDCANCEL, "閉じる", 376, 2, 30, 12, WS_TABSTOP},
         }}};
}

} // namespace

// A function-local static: the tables are built on the first call and kept for the life of the
// program. The first call comes from CVuxApp's constructor while the global theApp is being built,
// so the pointer it gives AfxSetResources stays valid. The tool bar strip and the icons are given
// as resource paths keyed by their IDR ids.
const CResourceTables& VuxResources() {
    static const CResourceTables s_tables{
        Strings(),
        Menus(),
        Accelerators(),
        {{IDR_MAINFRAME, ":/vux/toolbar.xpm"}},
        {{IDR_MAINFRAME, ":/vux/vux.xpm"}, {IDR_VUXTYPE, ":/vux/vuxdoc.xpm"}},
        Dialogs(),
    };
    return s_tables;
}
