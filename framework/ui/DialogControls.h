// The controls of a dialog template, made into a widget: shared by dialogs and dialog bars.
#pragma once

#include <functional>

class CDialog;
struct CDialogTemplateDef;
class QFont;
class QWidget;

// The font of a dialog template as made on this platform (a face that is not installed gives the
// default font).
QFont AfxDialogTemplateFont(const CDialogTemplateDef& tmpl);
// Makes the controls of a dialog template in pParent, placed in dialog units of the given pixels;
// every push button, radio button and check box calls onClicked with its id when clicked. pOwner
// measures and draws the owner-drawn controls and hears of a list's new choice; without one they
// stay blank. Returns the first control that is a tab stop, or null.
QWidget* AfxCreateDialogControls(const CDialogTemplateDef& tmpl, QWidget* pParent, double dUnitX,
                                 double dUnitY, CDialog* pOwner,
                                 const std::function<void(int nID)>& onClicked);
