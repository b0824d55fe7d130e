// SPDX-License-Identifier: MIT
// TRadioGroup: a group box holding one column of radio buttons, one for each item.
#include "toolkit/widgets/radiogroup.h"

#include <QEvent>
#include <QFontMetrics>
#include <QRadioButton>

#include <algorithm>

TRadioGroup::TRadioGroup(QWidget *parent) : TGroupBox(parent) {}

void TRadioGroup::SetItems(const QStringList &items)
{
    qDeleteAll(buttons);
    buttons.clear();
    for (const QString &item : items) {
        auto *button = new QRadioButton(item, this);
        connect(button, &QRadioButton::toggled, this, &TRadioGroup::UpdateTabStops);
        button->show();
        buttons.append(button);
    }
    ArrangeButtons();
    UpdateTabStops();
}

int TRadioGroup::ItemIndex() const
{
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->isChecked())
            return i;
    }
    return -1;
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < buttons.size()) {
        buttons[index]->setChecked(true);
        return;
    }
    // An exclusive button refuses to be unchecked while it is the checked one.
    for (QRadioButton *button : std::as_const(buttons)) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    UpdateTabStops();
}

void TRadioGroup::UpdateTabStops()
{
    // Qt itself fixes the Tab stops only when a button takes the focus.
    const int selected = std::max(ItemIndex(), 0);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setFocusPolicy(i == selected ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioGroup::ArrangeButtons()
{
    const int n = static_cast<int>(buttons.size());
    if (n == 0)
        return;
    const int textHeight = QFontMetrics(font()).height();
    const int rest = height() - textHeight - 5;
    const int buttonHeight = rest / n;
    const int top = textHeight + 1 + (rest % n) / 2;
    for (int i = 0; i < n; ++i)
        buttons[i]->setGeometry(8, top + i * buttonHeight, width() - 10, buttonHeight);
}

void TRadioGroup::resizeEvent(QResizeEvent *event)
{
    TGroupBox::resizeEvent(event);
    ArrangeButtons();
}

void TRadioGroup::changeEvent(QEvent *event)
{
    TGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ArrangeButtons();
}
