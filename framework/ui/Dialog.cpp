/*
 * Builds template dialogs as Qt widgets and routes their input back into CDialog.
 * AfxCreateDialogControls turns each template control into a widget placed in dialog units scaled
 * by DialogUnitsForFont. It wires clicks and list selection to OnButtonClicked and
 * OnListSelChange, which try the message map before the OnOK/OnCancel defaults. Owner-drawn
 * controls and list items paint through DrawOwnerItem into OnDrawItem; once KeepOwnerDrawn has
 * been called, their pictures are kept until ForgetOwnerDrawn. A dialog built ahead (BuildAhead)
 * stays hidden between DoModal runs; otherwise DoModal builds it for each run and destroys the
 * window after exec.
 */
#include "Dialog.h"

#include "Dc.h"
#include "DialogControls.h"
#include "Resources.h"
#include "WinApp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>

#include <climits>
#include <cmath>
#include <map>
#include <new>
#include <tuple>

namespace {
// Dynamic property that holds each control's template ID; ForgetOwnerDrawn finds controls by it.
constexpr const char* kIdProperty = "_afxCtrlId";

// The dialog window: Enter, Escape and the close box go through the CDialog.
class CDialogWidget : public QDialog {
public:
    explicit CDialogWidget(QWidget* pParent) : QDialog(pParent) {}

    // Null when the widget has no CDialog attached; the plain QDialog behaviour is then used.
    CDialog* Dialog() const { return dynamic_cast<CDialog*>(AfxWndFromWidget(this)); }

    // Enter goes in as a click of IDOK, so a message-map entry or OnOK decides; the QDialog itself
    // is not closed here.
    void accept() override {
        if (CDialog* p = Dialog())
            p->OnButtonClicked(IDOK);
        else
            QDialog::accept();
    }
    // Escape and the close box arrive here and go in as a click of IDCANCEL, so the handler may
    // keep the dialog open.
    void reject() override {
        if (CDialog* p = Dialog())
            p->OnButtonClicked(IDCANCEL);
        else
            QDialog::reject();
    }
};

// The items of an owner-drawn list box, measured and drawn by the dialog.
class COwnerDrawDelegate : public QStyledItemDelegate {
public:
    // The dialog pointer is not owned; the dialog must outlive the list that holds this delegate.
    COwnerDrawDelegate(CDialog* pDialog, int nID, QObject* pParent)
        : QStyledItemDelegate(pParent), m_pDialog(pDialog), m_nID(nID) {}

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Only the selected and focus states are passed on as ODS flags.
        UINT nState = 0;
        if (option.state & QStyle::State_Selected) nState |= ODS_SELECTED;
        if (option.state & QStyle::State_HasFocus) nState |= ODS_FOCUS;
        // The items lie on the list's background.
        m_pDialog->DrawOwnerItem(m_nID, index.row(), nState, pPainter, option.rect, option.font,
                                 option.palette.color(QPalette::Base));
    }
    // The height comes from OnMeasureItem (the dialog font's height + 2 by default); the width
    // stays the option's width.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The row is passed as the item, so OnMeasureItem can size each row separately.
        MEASUREITEMSTRUCT mis{static_cast<UINT>(m_nID), index.row(), 0};
        m_pDialog->OnMeasureItem(m_nID, &mis);
        return {option.rect.width(), static_cast<int>(mis.itemHeight)};
    }

private:
    CDialog* m_pDialog;
    int m_nID;
};

// A control that the dialog draws whole.
class COwnerDrawWidget : public QWidget {
public:
    COwnerDrawWidget(CDialog* pDialog, int nID, QWidget* pParent)
        : QWidget(pParent), m_pDialog(pDialog), m_nID(nID) {}

protected:
    // A whole-control paint: item -1, no state flags, and the widget's background as the colour
    // under the drawing.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_pDialog->DrawOwnerItem(m_nID, -1, 0, &painter, rect(), font(), palette().color(backgroundRole()));
    }

private:
    CDialog* m_pDialog;
    int m_nID;
};

// Pictures are kept only where device pixels are whole multiples of logical ones: at 150 % a
// picture copied to a place between device pixels would not give the pixels drawing there gives.
bool IsWholeRatio(qreal dRatio) {
    // Exact test: a ratio of 1.0 or 2.0 passes, 1.5 fails, and callers then draw directly.
    return dRatio == std::floor(dRatio);
}

// A picture of the logical size at the scale dRatio, filled with clear, then drawn by draw on a
// painter whose origin is the picture's corner.
template <typename Draw>
QImage DrawPicture(const QSize& size, qreal dRatio, QImage::Format format, const QColor& clear, Draw draw) {
    // QSize times the ratio gives device pixels: 100×20 at ratio 2 makes a 200×40 image, while the
    // ratio lets the painter work in logical units.
    QImage picture(size * dRatio, format);
    picture.setDevicePixelRatio(dRatio);
    // Filled first, so whatever the drawing leaves untouched shows clear.
    picture.fill(clear);
    {
        // The painter is scoped so that painting has ended before the picture is returned.
        QPainter painter(&picture);
        draw(painter);
    }
    return picture;
}

// A scroll bar's style that keeps the picture of every look of the scroll bar it drew (a few at
// most), and draws a look again from its picture. Some styles fill a tall scroll bar with
// gradients that the raster engine hands to worker threads, costing more than the rest of a
// dialog's paint.
class CKeptScrollBarStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* pOption, QPainter* pPainter,
                            const QWidget* pWidget) const override {
        // Null when the option is not a slider option; such options are drawn normally.
        const auto* pSlider = qstyleoption_cast<const QStyleOptionSlider*>(pOption);
        const qreal dRatio = pPainter->device()->devicePixelRatioF();
        // Other controls, other options and fractional ratios are drawn through the base style
        // every time.
        if (control != CC_ScrollBar || !pSlider || !IsWholeRatio(dRatio))
            return QProxyStyle::drawComplexControl(control, pOption, pPainter, pWidget);
        // The key holds the size, ratio, states, range, position, orientation, direction and the
        // palette's cache key, so a change in any of them draws a new picture. The rect's position
        // is left out because the picture is drawn at its corner and placed at the rect's
        // top-left.
        const CLook look{pSlider->rect.width(),
                         pSlider->rect.height(),
                         dRatio,
                         static_cast<int>(pSlider->state),
                         static_cast<int>(pSlider->subControls),
                         static_cast<int>(pSlider->activeSubControls),
                         pSlider->minimum,
                         pSlider->maximum,
                         pSlider->sliderPosition,
                         pSlider->pageStep,
                         static_cast<int>(pSlider->orientation),
                         pSlider->upsideDown,
                         static_cast<int>(pSlider->direction),
                         pSlider->palette.cacheKey()};
        auto it = m_pictures.find(look);
        if (it == m_pictures.end()) {
            // When 16 looks are kept, all are dropped at once, and later looks are drawn again as
            // needed.
            if (m_pictures.size() >= kMaxPictures) m_pictures.clear();
            // A copy moved to the origin, so the drawing lands in the picture's corner.
            QStyleOptionSlider moved(*pSlider);
            moved.rect.moveTopLeft(QPoint(0, 0));
            QImage picture =
                DrawPicture(pSlider->rect.size(), dRatio, QImage::Format_ARGB32_Premultiplied,
                            Qt::transparent, [&](QPainter& painter) {
                                // The base style does the real drawing, so this override is not
                                // reentered.
                                QProxyStyle::drawComplexControl(control, &moved, &painter, pWidget);
                            });
            it = m_pictures.emplace(look, std::move(picture)).first;
        }
        pPainter->drawImage(pSlider->rect.topLeft(), it->second);
    }

private:
    using CLook = std::tuple<int, int, qreal, int, int, int, int, int, int, int, int, bool, int, qint64>;
    static constexpr size_t kMaxPictures = 16;
    // Mutable because the style's drawing call is const.
    mutable std::map<CLook, QImage> m_pictures;
};

int Scale(int n, double dUnit) {
    return static_cast<int>(std::lround(n * dUnit));
}
} // namespace

// The face is used only when installed (compared case-insensitively), otherwise the default family
// stays; the point size is set only when positive.
QFont AfxDialogTemplateFont(const CDialogTemplateDef& tmpl) {
    QFont font;
    QString face = QString::fromUtf8(tmpl.pszFontFace ? tmpl.pszFontFace : "");
    if (!face.isEmpty() && QFontDatabase::families().contains(face, Qt::CaseInsensitive))
        font.setFamily(face);
    if (tmpl.nPointSize > 0) font.setPointSize(tmpl.nPointSize);
    return font;
}

// Returns the first control that has WS_TABSTOP and is not disabled, or null. Every widget is
// parented to pParent. With pOwner null, owner-drawn lists keep the default delegate and report no
// selection change, and owner-drawn controls are plain widgets.
QWidget* AfxCreateDialogControls(const CDialogTemplateDef& tmpl, QWidget* pParent, double dUnitX,
                                 double dUnitY, CDialog* pOwner,
                                 const std::function<void(int nID)>& onClicked) {
    QButtonGroup* pGroup = nullptr;
    std::vector<QWidget*> groupBoxes;
    QWidget* pFirstTabStop = nullptr;
    for (const CDialogControlDef& ctl : tmpl.controls) {
        QString text = QString::fromUtf8(ctl.pszText ? ctl.pszText : "");
        QWidget* pControl = nullptr;
        // Any control that is not a radio, or any radio with WS_GROUP, ends the current group, so
        // a run of radios shares one QButtonGroup: radio (WS_GROUP), radio, radio, check box gives
        // one group of three.
        if (ctl.kind != CtlKind::AutoRadio || (ctl.dwStyle & WS_GROUP)) pGroup = nullptr;
        switch (ctl.kind) {
        case CtlKind::PushButton:
        case CtlKind::DefPushButton: {
            auto* pButton = new QPushButton(text, pParent);
            pButton->setDefault(ctl.kind == CtlKind::DefPushButton);
            // Auto-default lets a focused push button become the default for Enter.
            pButton->setAutoDefault(true);
            int nID = ctl.nID;
            // onClicked is captured by value, so the lambda keeps its own copy after this function
            // returns.
            QObject::connect(pButton, &QPushButton::clicked, pParent, [onClicked, nID] { onClicked(nID); });
            pControl = pButton;
            break;
        }
        case CtlKind::AutoRadio: {
            auto* pRadio = new QRadioButton(text, pParent);
            // Exclusivity comes from the QButtonGroup instead, so radios exclude each other only
            // within their template group, not across every radio in the same parent.
            pRadio->setAutoExclusive(false);
            if (!pGroup) {
                pGroup = new QButtonGroup(pParent);
                pGroup->setExclusive(true);
            }
            pGroup->addButton(pRadio);
            int nID = ctl.nID;
            QObject::connect(pRadio, &QRadioButton::clicked, pParent, [onClicked, nID] { onClicked(nID); });
            pControl = pRadio;
            break;
        }
        case CtlKind::AutoCheckBox: {
            auto* pCheck = new QCheckBox(text, pParent);
            int nID = ctl.nID;
            QObject::connect(pCheck, &QCheckBox::clicked, pParent, [onClicked, nID] { onClicked(nID); });
            pControl = pCheck;
            break;
        }
        case CtlKind::GroupBox: {
            auto* pBox = new QGroupBox(text, pParent);
            // A group box is only a frame and never takes focus.
            pBox->setFocusPolicy(Qt::NoFocus);
            groupBoxes.push_back(pBox);
            pControl = pBox;
            break;
        }
        case CtlKind::StaticLeft:
        case CtlKind::StaticCenter:
        case CtlKind::StaticRight: {
            auto* pLabel = new QLabel(text, pParent);
            pLabel->setWordWrap(true);
            // Plain text, so a caption containing markup characters is shown as written.
            pLabel->setTextFormat(Qt::PlainText);
            Qt::Alignment align = ctl.kind == CtlKind::StaticCenter  ? Qt::AlignHCenter
                                  : ctl.kind == CtlKind::StaticRight ? Qt::AlignRight
                                                                     : Qt::AlignLeft;
            pLabel->setAlignment(align | Qt::AlignTop);
            pControl = pLabel;
            break;
        }
        case CtlKind::Icon: {
            auto* pLabel = new QLabel(pParent);
            QIcon icon = AfxLoadIcon(ctl.nImageID);
            // Shown at 32×32; an icon that does not load leaves the label empty.
            if (!icon.isNull()) pLabel->setPixmap(icon.pixmap(32, 32));
            pControl = pLabel;
            break;
        }
        case CtlKind::Edit:
            pControl = new QLineEdit(text, pParent);
            break;
        case CtlKind::OwnerDrawList: {
            auto* pList = new QListWidget(pParent);
            const int nID = ctl.nID;
            if (pOwner) pList->setItemDelegate(new COwnerDrawDelegate(pOwner, nID, pList));
            pList->setSelectionMode(QAbstractItemView::SingleSelection);
            pList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
            pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // The new row is ignored; the handler reads the selection itself.
            if (pOwner)
                QObject::connect(pList, &QListWidget::currentRowChanged, pParent,
                                 [pOwner, nID] { pOwner->OnListSelChange(nID); });
            pControl = pList;
            break;
        }
        case CtlKind::OwnerDraw:
            pControl = pOwner ? new COwnerDrawWidget(pOwner, ctl.nID, pParent) : new QWidget(pParent);
            break;
        }
        pControl->setProperty(kIdProperty, ctl.nID);
        // Each of position and size is scaled from dialog units separately.
        pControl->setGeometry(Scale(ctl.x, dUnitX), Scale(ctl.y, dUnitY), Scale(ctl.cx, dUnitX),
                              Scale(ctl.cy, dUnitY));
        if (ctl.dwStyle & WS_DISABLED) pControl->setEnabled(false);
        // These kinds take keyboard focus by default; without WS_TABSTOP they take it only by
        // click, so Tab skips them. Radios keep their focus policy whatever their style.
        bool bButton = ctl.kind == CtlKind::PushButton || ctl.kind == CtlKind::DefPushButton ||
                       ctl.kind == CtlKind::AutoCheckBox || ctl.kind == CtlKind::AutoRadio ||
                       ctl.kind == CtlKind::Edit || ctl.kind == CtlKind::OwnerDrawList;
        if (bButton && !(ctl.dwStyle & WS_TABSTOP) && ctl.kind != CtlKind::AutoRadio)
            pControl->setFocusPolicy(Qt::ClickFocus);
        if (!pFirstTabStop && (ctl.dwStyle & WS_TABSTOP) && !(ctl.dwStyle & WS_DISABLED))
            pFirstTabStop = pControl;
    }
    // Group boxes are frames drawn behind the controls they surround.
    for (QWidget* pBox : groupBoxes)
        pBox->lower();
    return pFirstTabStop;
}

// Ordering keys by control ID first lets ForgetOwnerDrawn erase one control's pictures as a single
// range.
struct CDialog::CKeptPictures {
    // Control, item, the states that change its drawing, and its size in device pixels.
    using CKey = std::tuple<int, int, UINT, int, int>;
    // Mask of ODS state bits that make separate pictures; other bits are dropped while pictures
    // are kept.
    UINT nStatesDrawn = 0;
    std::map<CKey, QImage> pictures;
};

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

// The dialog font is owned here as a raw pointer and freed with the object.
CDialog::~CDialog() {
    // A window kept hidden between runs goes with the object: it draws through this object.
    if (m_bKept) delete Detach();
    delete m_pDialogFont;
}

QDialog* CDialog::GetDialog() const {
    return qobject_cast<QDialog*>(GetWidget());
}

// Before Build there is no dialog font and a default QFont is returned.
const QFont& CDialog::GetDialogFont() const {
    static const QFont s_default;
    return m_pDialogFont ? *m_pDialogFont : s_default;
}

// One horizontal unit is a quarter of the base width, one vertical unit an eighth of the base
// height. Example: average letter 7 px and full-width character 16 px give a base width of max(7,
// 8) = 8, so 2.0 px; line height 16 and glyph box 17 give 17/8 = 2.125 px.
void CDialog::DialogUnitsForFont(const QFont& font, double* pdPixelsX, double* pdPixelsY) {
    QFontMetricsF fm(font);
    double dAverage =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    // A full-width character is two cells wide in the templates' reckoning; in many fonts it is
    // wider than two average Latin letters, and the Japanese captions must still fit.
    double dWide = fm.horizontalAdvance(QString(QChar(0x3042))) / 2.0;
    double dBaseX = std::max(dAverage, dWide);
    double dBaseY = std::max(fm.height(), QFontMetricsF(font).boundingRect(QString(QChar(0x3042))).height());
    *pdPixelsX = dBaseX / 4.0;
    *pdPixelsY = dBaseY / 8.0;
}

// Edges are scaled one by one, so a width can differ by rounding from a scaled width: left 1 and
// right 3 at 1.5 give 2 and 5 (width 3).
void CDialog::MapDialogRect(LPRECT lpRect) const {
    lpRect->left = Scale(lpRect->left, m_dUnitX);
    lpRect->right = Scale(lpRect->right, m_dUnitX);
    lpRect->top = Scale(lpRect->top, m_dUnitY);
    lpRect->bottom = Scale(lpRect->bottom, m_dUnitY);
}

// Assumes the template exists; DoModal and BuildAhead check for it before calling.
void CDialog::Build() {
    const CDialogTemplateDef* pTemplate = AfxFindDialogTemplate(m_nIDTemplate);
    QWidget* pParent = m_pParentWnd ? m_pParentWnd->GetWidget() : nullptr;
    auto* pDialog = new CDialogWidget(pParent);
    SetOwnedWidget(pDialog);
    pDialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint);
    pDialog->setWindowTitle(QString::fromUtf8(pTemplate->pszCaption ? pTemplate->pszCaption : ""));

    const QFont font = AfxDialogTemplateFont(*pTemplate);
    // Building again replaces the previous font.
    delete m_pDialogFont;
    m_pDialogFont = new QFont(font);
    auto pCFont = std::make_unique<CFont>();
    const LOGFONT lf = QFontToLogFont(font);
    // The CFont is replaced only when creation succeeds.
    if (pCFont->CreateFontIndirect(&lf)) m_pDialogCFont = std::move(pCFont);
    pDialog->setFont(font);
    // Units come from the same font the dialog is given, so its text fits the controls.
    DialogUnitsForFont(font, &m_dUnitX, &m_dUnitY);
    if (CWinApp* pApp = AfxGetWinApp()) pApp->ApplyDialogColors(pDialog);

    // The callbacks capture this, so the CDialog must outlive its widgets.
    m_pFirstTabStop = AfxCreateDialogControls(*pTemplate, pDialog, m_dUnitX, m_dUnitY, this,
                                              [this](int nID) { OnButtonClicked(nID); });
    pDialog->setFixedSize(Scale(pTemplate->cx, m_dUnitX), Scale(pTemplate->cy, m_dUnitY));
    if (m_pFirstTabStop) m_pFirstTabStop->setFocus();
    // Only when KeepOwnerDrawn came before Build: pictures from earlier controls are dropped, and
    // each list's vertical scroll bar gets a picture-keeping style that is deleted with the list.
    if (m_pPictures) {
        m_pPictures->pictures.clear();
        for (QListWidget* pList : pDialog->findChildren<QListWidget*>()) {
            auto* pStyle = new CKeptScrollBarStyle;
            pStyle->setParent(pList);
            pList->verticalScrollBar()->setStyle(pStyle);
        }
    }
}

// Calling this before Build also gives owner-drawn lists their picture-keeping scroll bars. The
// mask chooses which states OnDrawItem sees: with only ODS_SELECTED kept, focus is never drawn.
void CDialog::KeepOwnerDrawn(UINT nStatesDrawn) {
    if (!m_pPictures) m_pPictures = std::make_unique<CKeptPictures>();
    m_pPictures->nStatesDrawn = nStatesDrawn;
}

// ID 0 drops every picture and repaints every control that has an ID; otherwise only that control.
void CDialog::ForgetOwnerDrawn(int nIDCtl) {
    if (m_pPictures) {
        auto& pictures = m_pPictures->pictures;
        if (nIDCtl == 0)
            pictures.clear();
        else
            pictures.erase(pictures.lower_bound({nIDCtl, INT_MIN, 0, 0, 0}),
                           pictures.lower_bound({nIDCtl + 1, INT_MIN, 0, 0, 0}));
    }
    QWidget* pDialog = GetDialog();
    if (!pDialog) return;
    for (QWidget* pChild : pDialog->findChildren<QWidget*>()) {
        const QVariant id = pChild->property(kIdProperty);
        if (!id.isValid() || (nIDCtl != 0 && id.toInt() != nIDCtl)) continue;
        // List items paint on the viewport, so that is what must be repainted.
        if (auto* pList = qobject_cast<QListWidget*>(pChild))
            pList->viewport()->update();
        else
            pChild->update();
    }
}

// Draws directly, or from a kept picture when KeepOwnerDrawn was called and the ratio is whole.
void CDialog::DrawOwnerItem(int nIDCtl, int nItem, UINT nState, QPainter* pPainter, const QRect& rc,
                            const QFont& font, const QColor& clear) {
    const auto draw = [&](QPainter* pOn, const QRect& rcOn, UINT nStateDrawn) {
        // Saved and restored so painter state changed by OnDrawItem does not leak.
        pOn->save();
        CDC dc(pOn, &font);
        // QRect's right and bottom are inclusive, CRect's exclusive: QRect(0, 0, 100, 20) has
        // right 99, so the CRect's right is 100.
        DRAWITEMSTRUCT dis{static_cast<UINT>(nIDCtl), nItem, nStateDrawn, &dc,
                           CRect(rcOn.left(), rcOn.top(), rcOn.right() + 1, rcOn.bottom() + 1)};
        OnDrawItem(nIDCtl, &dis);
        pOn->restore();
    };
    const qreal dRatio = pPainter->device()->devicePixelRatioF();
    // Drawing straight onto the painter with the full state.
    if (!m_pPictures || !IsWholeRatio(dRatio)) return draw(pPainter, rc, nState);
    const UINT nStateDrawn = nState & m_pPictures->nStatesDrawn;
    // The device-pixel size is part of the key, so a resize or ratio change draws a new picture.
    const QSize size = rc.size() * dRatio;
    const CKeptPictures::CKey key{nIDCtl, nItem, nStateDrawn, size.width(), size.height()};
    auto it = m_pPictures->pictures.find(key);
    if (it == m_pPictures->pictures.end()) {
        // An opaque picture filled with the background, so the item is copied whole over what lies
        // under it.
        QImage picture = DrawPicture(rc.size(), dRatio, QImage::Format_RGB32, clear, [&](QPainter& painter) {
            draw(&painter, QRect(QPoint(0, 0), rc.size()), nStateDrawn);
        });
        it = m_pPictures->pictures.emplace(key, std::move(picture)).first;
    }
    pPainter->drawImage(rc.topLeft(), it->second);
}

// Only for a dialog built ahead and hidden: runs OnInitDialog and renders into an image that is
// thrown away, doing the work of a first paint early. FALSE otherwise.
BOOL CDialog::DrawAhead() {
    QDialog* pDialog = GetDialog();
    if (!m_bKept || !pDialog || pDialog->isVisible()) return FALSE;
    OnInitDialog();
    const qreal dRatio = pDialog->devicePixelRatioF();
    QImage scratch(pDialog->size() * dRatio, QImage::Format_RGB32);
    scratch.setDevicePixelRatio(dRatio);
    pDialog->render(&scratch);
    return TRUE;
}

// Nothing to do when already built ahead; FALSE when the template is missing.
BOOL CDialog::BuildAhead() {
    if (m_bKept && GetDialog()) return TRUE;
    if (!AfxFindDialogTemplate(m_nIDTemplate)) return FALSE;
    Build();
    QDialog* pDialog = GetDialog();
    // Polished and laid out now, so that showing it later does no more than show it.
    pDialog->ensurePolished();
    for (QWidget* pChild : pDialog->findChildren<QWidget*>())
        pChild->ensurePolished();
    m_bKept = true;
    return TRUE;
}

// Returns -1 when the template is missing, else the result set by EndDialog.
INT_PTR CDialog::DoModal() {
    if (!AfxFindDialogTemplate(m_nIDTemplate)) return -1;
    const bool bKept = m_bKept && GetDialog();
    if (bKept) {
        if (m_pFirstTabStop) m_pFirstTabStop->setFocus();
    } else {
        // The kept flag is cleared if it outlived its widget, so this run's window is destroyed
        // afterwards.
        m_bKept = false;
        Build();
    }
    QDialog* pDialog = GetDialog();
    // Preset so a run that ends without EndDialog reports IDCANCEL.
    m_nResult = IDCANCEL;
    CenterWindow(GetDesktopWindow());
    try {
        OnInitDialog();
    } catch (...) {
        // On a throw from OnInitDialog, a kept dialog is hidden, any other is destroyed, and the
        // exception goes on.
        if (bKept)
            pDialog->hide();
        else
            delete Detach();
        throw;
    }
    pDialog->exec();
    // Read before the window is destroyed.
    int nResult = m_nResult;
    // Controls bound with DDX_Control see their widgets go with the dialog.
    if (!bKept) delete Detach();
    return nResult;
}

BOOL CDialog::OnInitDialog() {
    // Loads the members into the controls.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // The dialog stays open when any exchange fails.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    // TRUE saves controls into members, FALSE loads members into controls; FALSE comes back when
    // any exchange fails.
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return dx.m_bFailed ? FALSE : TRUE;
}

void CDialog::EndDialog(int nResult) {
    // The result is stored even when there is no window.
    m_nResult = nResult;
    QDialog* pDialog = GetDialog();
    if (!pDialog) return;
    // Hiding ends the modal loop too; closing would also destroy the native window, which a dialog
    // built ahead keeps for its next showing.
    if (m_bKept && pDialog->isVisible()) {
        pDialog->setResult(nResult);
        pDialog->hide();
    } else {
        pDialog->done(nResult);
    }
}

// A message-map entry wins; without one only IDOK and IDCANCEL have defaults, and other IDs are
// ignored. Only out-of-memory is caught here.
void CDialog::OnButtonClicked(int nID) {
    try {
        if (const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(AfxMsgKind::Clicked, static_cast<UINT>(nID))) {
            CallMessageEntry(pEntry, static_cast<UINT>(nID), nullptr);
        } else if (nID == IDOK) {
            OnOK();
        } else if (nID == IDCANCEL) {
            OnCancel();
        }
    } catch (const std::bad_alloc&) {
        CWinApp::ReportOutOfMemory();
    }
}

void CDialog::OnListSelChange(int nID) {
    try {
        if (const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(AfxMsgKind::SelChange, static_cast<UINT>(nID)))
            CallMessageEntry(pEntry, static_cast<UINT>(nID), nullptr);
    } catch (const std::bad_alloc&) {
        CWinApp::ReportOutOfMemory();
    }
}

void CDialog::OnDrawItem(int, LPDRAWITEMSTRUCT) {}

void CDialog::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    // The dialog font's line height plus 2 pixels.
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(QFontMetrics(GetDialogFont()).height() + 2);
}

// Runs from the radio nIDC to the end of its group, by the same rule that built the groups; it
// starts at nIDC, not at the group's first radio. Empty when nIDC is not a radio in the template.
std::vector<int> CDialog::GetRadioGroup(int nIDC) const {
    std::vector<int> ids;
    const CDialogTemplateDef* pTemplate = AfxFindDialogTemplate(m_nIDTemplate);
    if (!pTemplate) return ids;
    bool bIn = false;
    for (const CDialogControlDef& ctl : pTemplate->controls) {
        if (!bIn) {
            if (ctl.nID == nIDC && ctl.kind == CtlKind::AutoRadio) {
                bIn = true;
                ids.push_back(ctl.nID);
            }
            continue;
        }
        if (ctl.kind != CtlKind::AutoRadio || (ctl.dwStyle & WS_GROUP)) break;
        ids.push_back(ctl.nID);
    }
    return ids;
}

void CButton::SetCheck(int nCheck) {
    // Does nothing without a parent or with ID 0.
    if (CWnd* pParent = GetParent(); pParent && GetDlgCtrlID())
        pParent->CheckDlgButton(GetDlgCtrlID(), static_cast<UINT>(nCheck));
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // A control already attached keeps its widget, so only the first exchange attaches it.
    if (rControl.GetWidget()) return;
    CWnd* pItem = pDX->m_pDlgWnd->GetDlgItem(nIDC);
    QWidget* pWidget = pItem ? pItem->GetWidget() : nullptr;
    if (!pWidget) {
        pDX->Fail();
        return;
    }
    rControl.Attach(pWidget);
    rControl.SetDlgCtrlID(nIDC);
}

// Saving stores the index of the first checked radio counted from nIDC, or -1: IDs 101, 102, 103
// with 102 checked give 1. Loading checks the radio at value and unchecks the rest, so an
// out-of-range value unchecks all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    std::vector<int> ids = pDX->m_pDlgWnd->GetRadioGroup(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (size_t i = 0; i < ids.size(); ++i) {
            if (pDX->m_pDlgWnd->IsDlgButtonChecked(ids[i])) {
                value = static_cast<int>(i);
                break;
            }
        }
    } else {
        for (size_t i = 0; i < ids.size(); ++i)
            pDX->m_pDlgWnd->CheckDlgButton(ids[i], static_cast<int>(i) == value ? 1 : 0);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(pDX->m_pDlgWnd->IsDlgButtonChecked(nIDC));
    } else {
        // Values outside 0–2 are reset to 0 in the member itself before loading.
        if (value < 0 || value > 2) value = 0;
        pDX->m_pDlgWnd->CheckDlgButton(nIDC, static_cast<UINT>(value));
    }
}
