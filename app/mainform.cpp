// Unit Main: the main window with the dial and its control panel, and the handlers that
// apply the settings to the dial.
#include "mainform.h"

#include "aboutform.h"
#include "application.h"
#include "bevel.h"
#include "bitmap.h"
#include "clicksetting.h"
#include "colours.h"
#include "dial.h"
#include "error.h"
#include "flight.h"
#include "fonts.h"
#include "instrument.h"
#include "label.h"
#include "radiogroup.h"
#include "speedbutton.h"
#include "spinedit.h"

#include "groupbox.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

TfmMain *fmMain;

namespace {

// A paint the system asked for runs FormPaint once the paint is over, since FormPaint
// redraws the dial and lets events run, neither of which may happen inside a paint.
bool FormPaintPending;

// A flight loop is running in sbFlightClick; a repeated start must not begin a second one.
bool FlightLoopRunning;

TImage Glyph(const char *resource)
{
    QFile file(QString::fromLatin1(resource));
    file.open(QIODevice::ReadOnly);
    return DecodeBitmap(file.readAll());
}

void SetFontColour(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    control->setPalette(palette);
}

TGroupBox *GroupBox(QWidget *parent, int left, int top, int width, int height,
                    const QString &caption, const QColor &colour)
{
    auto *box = new TGroupBox(caption, parent);
    box->setGeometry(left, top, width, height);
    box->setAutoFillBackground(true);
    box->setFont(PanelFont());
    SetFontColour(box, colour);
    box->setAccessibleName(caption);
    return box;
}

TSpeedButton *Button(QWidget *parent, int left, int top, int width, int height,
                     const QString &caption, const QColor &colour)
{
    auto *button = new TSpeedButton(parent);
    button->setGeometry(left, top, width, height);
    // A button fills its own face, so that its hover and press repaints stay off the window
    // behind it: only the window system's paints of the window run the heading setting.
    button->setAutoFillBackground(true);
    button->SetCaption(caption);
    button->setFont(PanelFont());
    SetFontColour(button, colour);
    button->setAccessibleName(caption);
    return button;
}

TSpeedButton *PictureButton(QWidget *parent, int left, int top, const TImage &glyph,
                            const QString &name)
{
    auto *button = new TSpeedButton(parent);
    button->setGeometry(left, top, 26, 26);
    button->setAutoFillBackground(true);
    button->SetGlyph(glyph);
    button->setAccessibleName(name);
    return button;
}

TLabel *Label(QWidget *parent, int left, int top, int width, int height, const QString &caption,
              const QColor &colour, bool opaque, bool centred)
{
    auto *label = new TLabel(parent);
    label->setGeometry(left, top, width, height);
    label->setFont(PanelFont());
    SetFontColour(label, colour);
    label->SetTransparent(!opaque);
    label->SetCentered(centred);
    label->SetCaption(caption);
    return label;
}

TSpinEdit *SpinEdit(QWidget *parent, int left, int top, int width, int height, const QString &name)
{
    auto *field = new TSpinEdit(parent);
    field->setGeometry(left, top, width, height);
    field->setFont(FieldFont());
    SetFontColour(field, clBlack);
    field->SetRange(0, 360);
    field->SetValue(0);
    field->setAccessibleName(name);
    return field;
}

// Reads the field and, when it holds the rule's wrap value, writes the value it wraps to.
void PreWrap(TSpinEdit *field, const TStepRule &rule)
{
    if (field->Value() == rule.WrapFrom)
        field->SetValue(rule.WrapTo);
}

// Writes the field's value, read afresh, moved by the rule's step.
void StepField(TSpinEdit *field, const TStepRule &rule)
{
    field->SetValue(Stepped(field->Value(), rule));
}

// The pre-wrap of a setting, then its step.
void WrapAndStep(TSpinEdit *field, const TStepRule &rule)
{
    PreWrap(field, rule);
    StepField(field, rule);
}

} // namespace

TfmMain::TfmMain()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint)
{
    fmMain = this;
    DialWindow = this;
    setWindowTitle(QStringLiteral("Демонстрация работы ВИЛОР-3"));
    setAutoFillBackground(true);
    setFont(FieldFont());
    move(238, 150);
    resize(MainOuterWidth, MainOuterHeight);

    const TImage leftArrow = Glyph(":/left-arrow.bmp");
    const TImage rightArrow = Glyph(":/right-arrow.bmp");

    Bevel1 = new TBevel(bsLeftLine, this);
    Bevel1->setGeometry(4, 4, 3, 512);
    Bevel2 = new TBevel(bsTopLine, this);
    Bevel2->setGeometry(5, 4, 512, 2);
    Bevel3 = new TBevel(bsRightLine, this);
    Bevel3->setGeometry(515, 4, 2, 512);
    Bevel4 = new TBevel(bsTopLine, this);
    Bevel4->setGeometry(4, 515, 512, 2);
    Bevel5 = new TBevel(bsBox, this);
    Bevel5->setGeometry(518, 488, 185, 28);
    sbZero = Button(this, 572, 490, 75, 25, QStringLiteral("Обнулить"), clBlue);
    sbExit = Button(this, 648, 490, 53, 25, QStringLiteral("Выход"), clRed);
    sbAbout = Button(this, 520, 490, 52, 25, QStringLiteral("About"), clOlive);

    GroupBox1 = GroupBox(this, 518, -4, 186, 102, QStringLiteral("Магнитный курс - МК"), clRed);
    sbMKSet = Button(GroupBox1, 87, 21, 96, 25, QStringLiteral("Установить"), clBlack);
    Label1 = Label(GroupBox1, 5, 23, 27, 19, QStringLiteral("МК="), clRed, true, false);
    sbMKMinus = PictureButton(GroupBox1, 157, 57, rightArrow, QStringLiteral("МК: увеличить"));
    sbMKPlus = PictureButton(GroupBox1, 3, 57, leftArrow, QStringLiteral("МК: уменьшить"));
    Label2 =
        Label(GroupBox1, 32, 62, 122, 19, QStringLiteral("Разворот самолета"), clTeal, false, true);
    seMK = SpinEdit(GroupBox1, 36, 22, 49, 22, QStringLiteral("МК"));

    GroupBox2 = GroupBox(this, 518, 97, 186, 102, QStringLiteral("Курсовой угол РС - КУР"), clBlue);
    sbARKSet = Button(GroupBox2, 96, 21, 87, 25, QStringLiteral("Установить"), clBlack);
    Label3 = Label(GroupBox2, 5, 23, 31, 19, QStringLiteral("КУР="), clBlue, true, false);
    sbARKPlus = PictureButton(GroupBox2, 157, 57, rightArrow, QStringLiteral("КУР: увеличить"));
    sbARKMinus = PictureButton(GroupBox2, 3, 57, leftArrow, QStringLiteral("КУР: уменьшить"));
    Label5 =
        Label(GroupBox2, 32, 62, 111, 19, QStringLiteral("Поворот стрелки"), clTeal, false, true);
    seARK = SpinEdit(GroupBox2, 41, 22, 53, 22, QStringLiteral("КУР"));

    GroupBox3 =
        GroupBox(this, 518, 198, 186, 102, QStringLiteral("Курсозадатчик - ЗМПУ "), clWindowText());
    sbKZSet = Button(GroupBox3, 100, 21, 83, 25, QStringLiteral("Установить"), clBlack);
    Label4 = Label(GroupBox3, 5, 23, 47, 19, QStringLiteral("ЗМПУ="), clRed, true, false);
    sbKZPlus = PictureButton(GroupBox3, 157, 57, rightArrow, QStringLiteral("ЗМПУ: увеличить"));
    sbKZMinus = PictureButton(GroupBox3, 3, 57, leftArrow, QStringLiteral("ЗМПУ: уменьшить"));
    Label6 =
        Label(GroupBox3, 32, 62, 111, 19, QStringLiteral("Поворот стрелки"), clTeal, false, true);
    seKZ = SpinEdit(GroupBox3, 52, 22, 45, 22, QStringLiteral("ЗМПУ"));

    rgSet = new TRadioGroup(this);
    rgSet->setGeometry(518, 299, 186, 91);
    rgSet->setTitle(QStringLiteral("Установка кликом мыши"));
    rgSet->setAccessibleName(rgSet->title());
    rgSet->setFont(PanelFont());
    SetFontColour(rgSet, clGreen);
    rgSet->setAutoFillBackground(true);
    rgSet->SetItems({QStringLiteral("Курсовой угол РС"), QStringLiteral("Курсозадатчик"),
                     QStringLiteral("Магнитный курс")});
    rgSet->SetItemIndex(0);

    GroupBox4 = GroupBox(this, 518, 389, 186, 98, QStringLiteral("Что мы видим"), clPurple);
    lbMPR = Label(GroupBox4, 5, 25, 38, 19, QStringLiteral("МПР="), clRed, true, false);
    lbMPS = Label(GroupBox4, 97, 25, 39, 19, QStringLiteral("МПС="), clRed, true, false);
    sbStop = PictureButton(GroupBox4, 152, 58, Glyph(":/cross.bmp"),
                           QStringLiteral("Имитация полета: стоп"));
    sbStop->SetGroupIndex(1);
    sbStop->SetDown(true);
    Label7 =
        Label(GroupBox4, 34, 62, 114, 19, QStringLiteral("Имитация полета"), clBlack, false, true);
    sbFlight = PictureButton(GroupBox4, 4, 58, Glyph(":/aircraft.bmp"),
                             QStringLiteral("Имитация полета: старт"));
    sbFlight->SetGroupIndex(1);

    const std::pair<QWidget *, const char *> names[] = {
        {GroupBox1, "GroupBox1"},   {GroupBox2, "GroupBox2"}, {GroupBox3, "GroupBox3"},
        {sbMKSet, "sbMKSet"},       {seMK, "seMK"},           {seARK, "seARK"},
        {sbARKSet, "sbARKSet"},     {seKZ, "seKZ"},           {sbKZSet, "sbKZSet"},
        {Bevel1, "Bevel1"},         {Bevel2, "Bevel2"},       {Bevel3, "Bevel3"},
        {Bevel4, "Bevel4"},         {rgSet, "rgSet"},         {Label1, "Label1"},
        {sbMKMinus, "sbMKMinus"},   {sbMKPlus, "sbMKPlus"},   {Label2, "Label2"},
        {Label3, "Label3"},         {Label4, "Label4"},       {sbARKPlus, "sbARKPlus"},
        {sbARKMinus, "sbARKMinus"}, {Label5, "Label5"},       {sbKZPlus, "sbKZPlus"},
        {sbKZMinus, "sbKZMinus"},   {Label6, "Label6"},       {GroupBox4, "GroupBox4"},
        {lbMPR, "lbMPR"},           {lbMPS, "lbMPS"},         {sbStop, "sbStop"},
        {Label7, "Label7"},         {Bevel5, "Bevel5"},       {sbZero, "sbZero"},
        {sbExit, "sbExit"},         {sbFlight, "sbFlight"},   {sbAbout, "sbAbout"}};
    for (const auto &[control, name] : names)
        control->setObjectName(QLatin1String(name));
    setObjectName(QStringLiteral("fmMain"));

    setTabOrder(seMK, seARK);
    setTabOrder(seARK, seKZ);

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
    connect(sbStop, &TSpeedButton::clicked, this, [this] { sbStopClick(sbStop); });
    connect(sbAbout, &TSpeedButton::clicked, this, [this] { sbAboutClick(sbAbout); });
    connect(sbExit, &TSpeedButton::clicked, this, [this] { sbExitClick(sbExit); });

    // An error in the creation handler ends it and is shown; the window is created all the same.
    try {
        FormCreate(this);
    } catch (const EError &error) {
        ShowErrorBox(error.Message());
    }
}

void TfmMain::FormCreate(QObject *)
{
    LoadDialLayers();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    move(CentredOnScreen(screen.width(), MainOuterWidth, false),
         CentredOnScreen(screen.height(), MainOuterHeight, false));
}

void ShowBearings()
{
    const TBearings b = Bearings(fmMain->seMK->Value(), fmMain->seARK->Value());
    fmMain->lbMPR->SetCaption(QString::fromStdString(MPRText(b)));
    fmMain->lbMPS->SetCaption(QString::fromStdString(MPSText(b)));
}

void TfmMain::sbMKSetClick(QObject *)
{
    if (sbFlight->Down())
        return;
    const int32_t kur = seARK->Value();
    const int32_t mk = seMK->Value();
    const int32_t applied = AppliedHeading(LayerAngle[MK]);
    seARK->SetValue(CarryKUR(kur, mk, applied));
    ShowBearings();
    LayerAngle[MK] = HeadingAngle(seMK->Value());
    LayerAngle[KZ] = CourseAngle(seKZ->Value(), LayerAngle[MK]);
    LayerAngle[ARK] = NeedleAngle(seARK->Value());
    DrawDial();
}

void TfmMain::sbARKSetClick(QObject *)
{
    if (sbFlight->Down())
        return;
    ShowBearings();
    LayerAngle[ARK] = NeedleAngle(seARK->Value());
    DrawDial();
}

void TfmMain::sbKZSetClick(QObject *)
{
    if (sbFlight->Down())
        return;
    LayerAngle[KZ] = CourseAngle(seKZ->Value(), LayerAngle[MK]);
    DrawDial();
}

void TfmMain::FormPaint(QObject *)
{
    sbMKSetClick(this);
}

void TfmMain::sbMKMinusClick(QObject *)
{
    if (sbFlight->Down())
        return;
    PreWrap(seMK, RaiseRule);
    PreWrap(seARK, LowerRule);
    StepField(seMK, RaiseRule);
    sbMKSetClick(this);
}

void TfmMain::sbMKPlusClick(QObject *)
{
    if (sbFlight->Down())
        return;
    PreWrap(seMK, LowerRule);
    PreWrap(seARK, RaiseRule);
    StepField(seMK, LowerRule);
    sbMKSetClick(this);
}

void TfmMain::sbARKPlusClick(QObject *)
{
    if (sbFlight->Down())
        return;
    WrapAndStep(seARK, RaiseRule);
    sbARKSetClick(this);
}

void TfmMain::sbARKMinusClick(QObject *)
{
    if (sbFlight->Down())
        return;
    WrapAndStep(seARK, LowerRule);
    sbARKSetClick(this);
}

void TfmMain::sbKZPlusClick(QObject *)
{
    if (sbFlight->Down())
        return;
    WrapAndStep(seKZ, RaiseRule);
    sbKZSetClick(this);
}

void TfmMain::sbKZMinusClick(QObject *)
{
    if (sbFlight->Down())
        return;
    WrapAndStep(seKZ, LowerRule);
    sbKZSetClick(this);
}

void TfmMain::sbZeroClick(QObject *)
{
    if (sbFlight->Down())
        return;
    seMK->SetValue(0);
    seARK->SetValue(0);
    seKZ->SetValue(0);
    LayerAngle[MK] = 0;
    LayerAngle[KZ] = 0;
    LayerAngle[ARK] = 0;
    DrawDial();
}

void TfmMain::FormMouseUp(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    const long double d =
        ClickDegrees(X - CenterX - SceneLeft - LayerLeft, Y - CenterY - SceneTop - LayerTop);
    switch (rgSet->ItemIndex()) {
    case 0:
        seARK->SetValue(ClickKUR(d));
        sbARKSetClick(this);
        break;
    case 1:
        seKZ->SetValue(ClickZMPU(seMK->Value(), d));
        sbKZSetClick(this);
        break;
    case 2:
        seMK->SetValue(ClickMK(d));
        sbMKSetClick(this);
        break;
    default:
        break;
    }
}

void TfmMain::sbFlightClick(QObject *)
{
    if (FlightRefused(seARK->Value())) {
        sbStop->SetDown(true);
        // A refused repeated start ends the running flight as its natural end would.
        if (FlightLoopRunning)
            sbStopClick(this);
        return;
    }
    seMK->setEnabled(false);
    seARK->setEnabled(false);
    seKZ->setEnabled(false);
    // A repeated start carries the running flight on; one loop is enough.
    if (FlightLoopRunning)
        return;
    FlightLoopRunning = true;
    while (sbFlight->Down()) {
        FlightPause();
        const int32_t kur = seARK->Value();
        if (FlightArrived(kur)) {
            sbStop->SetDown(true);
            sbStopClick(this);
            break;
        }
        seARK->SetValue(FlightNext(kur));
        ShowBearings();
        LayerAngle[ARK] = NeedleAngle(seARK->Value());
        DrawDial();
    }
    FlightLoopRunning = false;
}

void TfmMain::sbStopClick(QObject *)
{
    seMK->setEnabled(true);
    seARK->setEnabled(true);
    seKZ->setEnabled(true);
}

void TfmMain::sbAboutClick(QObject *)
{
    fmAbout->Show();
}

void TfmMain::sbExitClick(QObject *)
{
    close();
}

void TfmMain::FormResize(QObject *)
{
    // The frame's share of the outer size is known once the window manager has framed the
    // window; until then it counts as none.
    const QSize frame = frameGeometry().size() - size();
    const int width = MainOuterWidth - frame.width(), height = MainOuterHeight - frame.height();
    if (minimumWidth() != width || maximumWidth() != width)
        setFixedWidth(width);
    if (minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
}

void TfmMain::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(SceneLeft, SceneTop, Scene.Image());
    if (!SceneCopyRunning() && !FormPaintPending) {
        FormPaintPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FormPaintPending = false;
                FormPaint(this);
            },
            Qt::QueuedConnection);
    }
}

void TfmMain::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    FormMouseUp(this, event->button(), event->modifiers(), at.x(), at.y());
}

void TfmMain::resizeEvent(QResizeEvent *)
{
    FormResize(this);
}

void TfmMain::showEvent(QShowEvent *)
{
    FormResize(this);
}

void TfmMain::moveEvent(QMoveEvent *)
{
    // The window manager's frame arrives as a move once the window is mapped.
    FormResize(this);
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    // The window stays until the main event loop has control again: a redraw or a flight
    // that is running finishes first.
    event->ignore();
    QCoreApplication::exit(0);
}
