// SPDX-License-Identifier: MIT
// TRadioGroup: a group box holding one column of radio buttons, one for each item.
#pragma once

#include "toolkit/widgets/groupbox.h"

#include <QList>
#include <QStringList>

class QRadioButton;

/// With T the font's full height (QFontMetrics::height) and R = height - T - 5, item i of n
/// stands 8 px from the left edge at top T + 1 + (R mod n) div 2 + i * (R div n), (width - 10)
/// wide and R div n high. Only the selected button takes part in the Tab order; once a button has
/// the focus the arrow keys move the selection.
class TRadioGroup : public TGroupBox
{
    Q_OBJECT

  public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    /// Replaces the buttons, none selected.
    void SetItems(const QStringList &items);
    /// Position of the selected item from 0, or -1 when none is selected.
    int ItemIndex() const;
    /// Selects item index; an index outside the items selects none.
    void SetItemIndex(int index);

    QRadioButton *Button(int index) const { return buttons.value(index); }

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    void ArrangeButtons();
    /// Makes the selected button, or the first when none is, the group's only Tab stop.
    void UpdateTabStops();

    QList<QRadioButton *> buttons;
};
