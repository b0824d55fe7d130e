// SPDX-License-Identifier: MIT
// The main window's control panel: the 36 controls, one row each in creation order, and the
// wiring of their events to the handlers.
#include "app/mainform.h"

#include "toolkit/images/bitmap.h"
#include "toolkit/widgets/bevel.h"
#include "toolkit/widgets/colours.h"
#include "toolkit/widgets/fonts.h"
#include "toolkit/widgets/groupbox.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/radiogroup.h"
#include "toolkit/widgets/resource.h"
#include "toolkit/widgets/speedbutton.h"
#include "toolkit/widgets/spinedit.h"

#include <functional>

namespace {

/// A control's place in its parent's client area, in design pixels.
struct TBounds
{
    // For example, sbMKSet at (87, 21) in GroupBox1, itself at (518, -4), lies at (605, 17) in the
    // window.
    int Left, Top, Width, Height;
};

// Decodes anew on each call, so CreatePanel keeps the two arrows and passes each to three buttons.
TImage Glyph(const char *resource)
{
    return DecodeBitmap(ReadResource(QString::fromLatin1(resource)));
}

// Sets three palette roles because Qt widgets differ in the role they draw text with: labels use
// WindowText, buttons ButtonText and edit fields Text. It starts from the control's current
// palette, so the background roles stay as they were.
void SetFontColour(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    control->setPalette(palette);
}

// Every control starts the same way: its name, its parent and its place.
template <class T, class... Args>
T *Place(QWidget *parent, const char *name, TBounds at, Args... args)
{
    // The extra arguments go before the parent: Bevel1 becomes new TBevel(bsLeftLine, fm). A type
    // placed this way must therefore take its parent last.
    auto *control = new T(args..., parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(at.Left, at.Top, at.Width, at.Height);
    return control;
}

TBevel *Bevel(QWidget *parent, const char *name, TBounds at, TBevelShape shape)
{
    return Place<TBevel>(parent, name, at, shape);
}

TGroupBox *GroupBox(QWidget *parent, const char *name, TBounds at, const QString &caption,
                    const QColor &colour)
{
    auto *box = Place<TGroupBox>(parent, name, at, caption);
    // Neighbouring groups overlap by a pixel row: GroupBox1 ends at -4 + 102 = 98, and GroupBox2
    // starts at 97. Qt stacks the later sibling on top, so its fill covers the shared row.
    box->setAutoFillBackground(true);
    box->setFont(PanelFont());
    SetFontColour(box, colour);
    box->setAccessibleName(caption);
    return box;
}

TSpeedButton *Button(QWidget *parent, const char *name, TBounds at, const QString &caption,
                     const QColor &colour)
{
    auto *button = Place<TSpeedButton>(parent, name, at);
    // A button fills its own face, so that its hover and press repaints stay off the window
    // behind it: only the window system's paints of the window run the heading setting.
    button->setAutoFillBackground(true);
    button->SetCaption(caption);
    button->setFont(PanelFont());
    SetFontColour(button, colour);
    return button;
}

// The size is fixed at 26 by 26, so callers give just the corner. No caption is set, hence the
// accessible name is what tells assistive software one arrow from another.
TSpeedButton *PictureButton(QWidget *parent, const char *name, int left, int top,
                            const TImage &glyph, const QString &accessibleName)
{
    auto *button = Place<TSpeedButton>(parent, name, {left, top, 26, 26});
    button->setAutoFillBackground(true);
    button->SetGlyph(glyph);
    button->setAccessibleName(accessibleName);
    return button;
}

// One value decides both transparency and centring: Opaque is for captions such as "МК=" beside a
// field, TransparentCentred for the texts between two picture buttons.
enum TLabelLook { Opaque, TransparentCentred };

TLabel *Label(QWidget *parent, const char *name, TBounds at, const QString &caption,
              const QColor &colour, TLabelLook look)
{
    auto *label = Place<TLabel>(parent, name, at);
    label->setFont(PanelFont());
    SetFontColour(label, colour);
    label->SetTransparent(look == TransparentCentred);
    label->SetCentered(look == TransparentCentred);
    label->SetCaption(caption);
    return label;
}

TSpinEdit *SpinEdit(QWidget *parent, const char *name, TBounds at, const QString &accessibleName)
{
    auto *field = Place<TSpinEdit>(parent, name, at);
    field->setFont(FieldFont());
    SetFontColour(field, clBlack);
    // The range takes in both 0 and 360, which are the same direction. The starting value is set
    // before WireEvents connects the field, so it cannot run a set handler.
    field->SetRange(0, 360);
    field->SetValue(0);
    field->setAccessibleName(accessibleName);
    return field;
}

TRadioGroup *RadioGroup(QWidget *parent, const char *name, TBounds at, const QString &caption,
                        const QColor &colour, const QStringList &items)
{
    auto *group = Place<TRadioGroup>(parent, name, at);
    group->setTitle(caption);
    group->setAccessibleName(caption);
    group->setFont(PanelFont());
    SetFontColour(group, colour);
    group->setAutoFillBackground(true);
    group->SetItems(items);
    group->SetItemIndex(0);
    return group;
}

} // namespace

// Parents must come before their children, and Qt stacks later siblings higher, so the rows cannot
// be reordered freely. The constructor sets the window's palette and font beforehand and calls
// WireEvents afterwards, which needs the pointers stored here.
void TfmMain::CreatePanel()
{
    const TImage leftArrow = Glyph(":/left-arrow.bmp");
    const TImage rightArrow = Glyph(":/right-arrow.bmp");
    QWidget *const fm = this;

    // clang-format off
    Bevel1 = Bevel(fm, "Bevel1", {4, 4, 3, 512}, bsLeftLine);
    Bevel2 = Bevel(fm, "Bevel2", {5, 4, 512, 2}, bsTopLine);
    Bevel3 = Bevel(fm, "Bevel3", {515, 4, 2, 512}, bsRightLine);
    Bevel4 = Bevel(fm, "Bevel4", {4, 515, 512, 2}, bsTopLine);
    // Made before the three buttons it surrounds, so that they lie above it: the box spans 518 to
    // 703 across, the buttons 520 to 701.
    Bevel5 = Bevel(fm, "Bevel5", {518, 488, 185, 28}, bsBox);
    sbZero = Button(fm, "sbZero", {572, 490, 75, 25}, QStringLiteral("Обнулить"), clBlue);
    sbExit = Button(fm, "sbExit", {648, 490, 53, 25}, QStringLiteral("Выход"), clRed);
    sbAbout = Button(fm, "sbAbout", {520, 490, 52, 25}, QStringLiteral("About"), clOlive);

    // The top of -4 puts the group's upper edge outside the client area. The right edge, 518 + 186
    // = 704, is DesignClientWidth, so a wider group needs that constant raised too.
    GroupBox1 = GroupBox(fm, "GroupBox1", {518, -4, 186, 102}, QStringLiteral("Магнитный курс - МК"), clRed);
    sbMKSet = Button(GroupBox1, "sbMKSet", {87, 21, 96, 25}, QStringLiteral("Установить"), clBlack);
    Label1 = Label(GroupBox1, "Label1", {5, 23, 27, 19}, QStringLiteral("МК="), clRed, Opaque);
    // The member names run against the value here: sbMKMinusClick raises МК, so this button gets
    // the right arrow and the name for increasing. In the КУР and ЗМПУ groups the Plus button is
    // on the right.
    sbMKMinus = PictureButton(GroupBox1, "sbMKMinus", 157, 57, rightArrow, QStringLiteral("МК: увеличить"));
    sbMKPlus = PictureButton(GroupBox1, "sbMKPlus", 3, 57, leftArrow, QStringLiteral("МК: уменьшить"));
    Label2 = Label(GroupBox1, "Label2", {32, 62, 122, 19}, QStringLiteral("Разворот самолета"), clTeal, TransparentCentred);
    seMK = SpinEdit(GroupBox1, "seMK", {36, 22, 49, 22}, QStringLiteral("МК"));

    GroupBox2 = GroupBox(fm, "GroupBox2", {518, 97, 186, 102}, QStringLiteral("Курсовой угол РС - КУР"), clBlue);
    sbARKSet = Button(GroupBox2, "sbARKSet", {96, 21, 87, 25}, QStringLiteral("Установить"), clBlack);
    Label3 = Label(GroupBox2, "Label3", {5, 23, 31, 19}, QStringLiteral("КУР="), clBlue, Opaque);
    sbARKPlus = PictureButton(GroupBox2, "sbARKPlus", 157, 57, rightArrow, QStringLiteral("КУР: увеличить"));
    sbARKMinus = PictureButton(GroupBox2, "sbARKMinus", 3, 57, leftArrow, QStringLiteral("КУР: уменьшить"));
    Label5 = Label(GroupBox2, "Label5", {32, 62, 111, 19}, QStringLiteral("Поворот стрелки"), clTeal, TransparentCentred);
    seARK = SpinEdit(GroupBox2, "seARK", {41, 22, 53, 22}, QStringLiteral("КУР"));

    GroupBox3 = GroupBox(fm, "GroupBox3", {518, 198, 186, 102}, QStringLiteral("Курсозадатчик - ЗМПУ "), clWindowText());
    sbKZSet = Button(GroupBox3, "sbKZSet", {100, 21, 83, 25}, QStringLiteral("Установить"), clBlack);
    Label4 = Label(GroupBox3, "Label4", {5, 23, 47, 19}, QStringLiteral("ЗМПУ="), clRed, Opaque);
    sbKZPlus = PictureButton(GroupBox3, "sbKZPlus", 157, 57, rightArrow, QStringLiteral("ЗМПУ: увеличить"));
    sbKZMinus = PictureButton(GroupBox3, "sbKZMinus", 3, 57, leftArrow, QStringLiteral("ЗМПУ: уменьшить"));
    Label6 = Label(GroupBox3, "Label6", {32, 62, 111, 19}, QStringLiteral("Поворот стрелки"), clTeal, TransparentCentred);
    seKZ = SpinEdit(GroupBox3, "seKZ", {52, 22, 45, 22}, QStringLiteral("ЗМПУ"));

    // FormMouseUp switches on the item's index, so this order must match it: 0 sets КУР, 1 ЗМПУ
    // and 2 МК.
    rgSet = RadioGroup(fm, "rgSet", {518, 299, 186, 91}, QStringLiteral("Установка кликом мыши"), clGreen,
                       {QStringLiteral("Курсовой угол РС"), QStringLiteral("Курсозадатчик"), QStringLiteral("Магнитный курс")});

    GroupBox4 = GroupBox(fm, "GroupBox4", {518, 389, 186, 98}, QStringLiteral("Что мы видим"), clPurple);
    lbMPR = Label(GroupBox4, "lbMPR", {5, 25, 38, 19}, QStringLiteral("МПР="), clRed, Opaque);
    lbMPS = Label(GroupBox4, "lbMPS", {97, 25, 39, 19}, QStringLiteral("МПС="), clRed, Opaque);
    sbStop = PictureButton(GroupBox4, "sbStop", 152, 58, Glyph(":/cross.bmp"), QStringLiteral("Имитация полета: стоп"));
    Label7 = Label(GroupBox4, "Label7", {34, 62, 114, 19}, QStringLiteral("Имитация полета"), clBlack, TransparentCentred);
    sbFlight = PictureButton(GroupBox4, "sbFlight", 4, 58, Glyph(":/aircraft.bmp"), QStringLiteral("Имитация полета: старт"));
    // clang-format on

    sbStop->SetGroupIndex(1);
    // The program starts with no flight running, so the settings respond from the beginning.
    sbStop->SetDown(true);
    // The shared group makes the two buttons exclusive. The flight depends on it: putting sbStop
    // down releases sbFlight, and FlightRunning then turns false.
    sbFlight->SetGroupIndex(1);

    // Tab goes from МК to КУР to ЗМПУ; the second call starts at the field where the first ended,
    // which continues the chain.
    setTabOrder(seMK, seARK);
    setTabOrder(seARK, seKZ);
}

// Must run after CreatePanel, as connect needs existing controls, and before DoCreate, so that
// OnCreate is set in time. The window is also the context object of the connections, so Qt drops
// them when it is destroyed.
void TfmMain::WireEvents()
{
    // bind_front fixes the window and leaves the event's own arguments open, so the same form
    // serves FormMouseUp with its five arguments.
    OnCreate = std::bind_front(&TfmMain::FormCreate, this);
    OnPaint = std::bind_front(&TfmMain::FormPaint, this);
    OnMouseUp = std::bind_front(&TfmMain::FormMouseUp, this);
    OnResize = std::bind_front(&TfmMain::FormResize, this);
    // Every handler is wired with the control whose event fired as its sender.
    connect(sbMKSet, &TSpeedButton::clicked, this, [this] { sbMKSetClick(sbMKSet); });
    connect(seMK, &TSpinEdit::entered, this, [this] { sbMKSetClick(seMK); });
    connect(sbMKPlus, &TSpeedButton::clicked, this, [this] { sbMKPlusClick(sbMKPlus); });
    connect(sbMKMinus, &TSpeedButton::clicked, this, [this] { sbMKMinusClick(sbMKMinus); });
    connect(sbARKSet, &TSpeedButton::clicked, this, [this] { sbARKSetClick(sbARKSet); });
    connect(seARK, &TSpinEdit::entered, this, [this] { sbARKSetClick(seARK); });
    connect(sbARKMinus, &TSpeedButton::clicked, this, [this] { sbARKMinusClick(sbARKMinus); });
    connect(sbARKPlus, &TSpeedButton::clicked, this, [this] { sbARKPlusClick(sbARKPlus); });
    connect(sbKZSet, &TSpeedButton::clicked, this, [this] { sbKZSetClick(sbKZSet); });
    connect(seKZ, &TSpinEdit::entered, this, [this] { sbKZSetClick(seKZ); });
    connect(sbKZMinus, &TSpeedButton::clicked, this, [this] { sbKZMinusClick(sbKZMinus); });
    connect(sbKZPlus, &TSpeedButton::clicked, this, [this] { sbKZPlusClick(sbKZPlus); });
    connect(sbZero, &TSpeedButton::clicked, this, [this] { sbZeroClick(sbZero); });
    connect(sbFlight, &TSpeedButton::clicked, this, [this] { sbFlightClick(sbFlight); });
    // This handler just enables the fields again; the loop itself ends after its next step,
    // because sbFlight is no longer down.
    connect(sbStop, &TSpeedButton::clicked, this, [this] { sbStopClick(sbStop); });
    connect(sbAbout, &TSpeedButton::clicked, this, [this] { sbAboutClick(sbAbout); });
    connect(sbExit, &TSpeedButton::clicked, this, [this] { sbExitClick(sbExit); });
}
