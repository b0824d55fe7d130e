// SPDX-License-Identifier: MIT
// Unit Main: the main window with the dial and its control panel, and the handlers that
// apply the settings to the dial. The class's definitions are split by concern:
// mainform.cpp the window itself, mainform_panel.cpp the controls and their wiring,
// mainform_settings.cpp the settings and readouts, mainform_steps.cpp stepping and zeroing,
// mainform_click.cpp the click on the dial, mainform_flight.cpp the flight imitation.
#pragma once

#include "toolkit/widgets/form.h"

#include <chrono>

class TGroupBox;
class TBevel;
class TLabel;
class TRadioGroup;
class TSpeedButton;
class TSpinEdit;

class TfmMain : public TForm
{
    Q_OBJECT
  public:
    TfmMain();
    ~TfmMain() override;

    TGroupBox *GroupBox1;
    TGroupBox *GroupBox2;
    TGroupBox *GroupBox3;
    TSpeedButton *sbMKSet;
    TSpinEdit *seMK;
    TSpinEdit *seARK;
    TSpeedButton *sbARKSet;
    TSpinEdit *seKZ;
    TSpeedButton *sbKZSet;
    TBevel *Bevel1;
    TBevel *Bevel2;
    TBevel *Bevel3;
    TBevel *Bevel4;
    TRadioGroup *rgSet;
    TLabel *Label1;
    TSpeedButton *sbMKMinus;
    TSpeedButton *sbMKPlus;
    TLabel *Label2;
    TLabel *Label3;
    TLabel *Label4;
    TSpeedButton *sbARKPlus;
    TSpeedButton *sbARKMinus;
    TLabel *Label5;
    TSpeedButton *sbKZPlus;
    TSpeedButton *sbKZMinus;
    TLabel *Label6;
    TGroupBox *GroupBox4;
    TLabel *lbMPR;
    TLabel *lbMPS;
    TSpeedButton *sbStop;
    TLabel *Label7;
    TBevel *Bevel5;
    TSpeedButton *sbZero;
    TSpeedButton *sbExit;
    TSpeedButton *sbFlight;
    TSpeedButton *sbAbout;

    /// True while a flight runs, its button down until it ends: the settings, the arrows and
    /// "Обнулить" do nothing then.
    bool FlightRunning() const;

    void FormCreate(QObject *Sender);
    void sbMKPlusClick(QObject *Sender);
    void sbMKSetClick(QObject *Sender);
    void sbARKSetClick(QObject *Sender);
    void sbKZSetClick(QObject *Sender);
    void FormPaint(QObject *Sender);
    void FormMouseUp(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                     int Y);
    void sbMKMinusClick(QObject *Sender);
    void sbARKPlusClick(QObject *Sender);
    void sbARKMinusClick(QObject *Sender);
    void sbKZMinusClick(QObject *Sender);
    void sbKZPlusClick(QObject *Sender);
    void sbZeroClick(QObject *Sender);
    void sbExitClick(QObject *Sender);
    void sbFlightClick(QObject *Sender);
    void sbStopClick(QObject *Sender);
    void FormResize(QObject *Sender);
    void sbAboutClick(QObject *Sender);

  private:
    /// Creates the 36 controls in their order, each from its one row.
    void CreatePanel();
    /// Connects every event of the window and its controls to its handler.
    void WireEvents();
};

/// The outer size that the main window keeps, frame and title bar included.
constexpr int MainOuterWidth = 714, MainOuterHeight = 554;

/// The least client area that shows the whole design: the panel reaches 704 to the right, the
/// dial's frame and the bottom row of buttons end at 517 down.
constexpr int DesignClientWidth = 704, DesignClientHeight = 517;

extern TfmMain *fmMain;

/// Shows МПР and МПС in lbMPR and lbMPS, from the МК and КУР fields.
void ShowBearings();

/// The flight's pace as the program runs it: the least time a step takes, so the needle's
/// motion stays visible on any machine.
constexpr std::chrono::milliseconds FlightPaceDefault{50};
/// The flight's pace, a setting of the flight: FlightPaceDefault unless set. The tests run
/// flights faster.
std::chrono::milliseconds FlightPace();
void SetFlightPace(std::chrono::milliseconds pace);
