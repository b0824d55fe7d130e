// SPDX-License-Identifier: MIT
// TImageControl: a picture control that shows a JPEG, sized to it, and reports clicks.
#include "toolkit/widgets/imagecontrol.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

/// The window property that names the picture whose click the window offers.
constexpr char ClickedPicture[] = "clickedPicture";

/// A picture, or the window made of one, whose one action is a click on the picture.
class TClickAccessible : public QAccessibleWidget
{
  public:
    TClickAccessible(QWidget *widget, QAccessible::Role role, TImageControl *picture)
        : QAccessibleWidget(widget, role), picture(picture)
    {}

    QStringList actionNames() const override
    {
        return picture && picture->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString &actionName) override
    {
        // From the event loop, as a mouse click comes: the accessibility bus's message that asked
        // for it is answered first.
        if (actionName == pressAction() && picture && picture->isEnabled())
            QMetaObject::invokeMethod(
                picture, [target = picture] { emit target->clicked(); }, Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

  private:
    QPointer<TImageControl> picture;
};

QAccessibleInterface *ClickAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1StringView(TImageControl::staticMetaObject.className())) {
        auto *picture = static_cast<TImageControl *>(object);
        return new TClickAccessible(picture, QAccessible::Graphic, picture);
    }
    if (!object->isWidgetType())
        return nullptr;
    auto *picture = object->property(ClickedPicture).value<TImageControl *>();
    return picture
               ? new TClickAccessible(static_cast<QWidget *>(object), QAccessible::Window, picture)
               : nullptr;
}

} // namespace

TImageControl::TImageControl(TJpegImage *picture, QWidget *parent)
    : QWidget(parent), picture(picture)
{
    // Once, before any picture or its window is asked for its accessible object.
    [[maybe_unused]] static const bool accessible =
        (QAccessible::installFactory(ClickAccessible), true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(picture->Width(), picture->Height());
}

void TImageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture->Image());
}

void TImageControl::mousePressEvent(QMouseEvent *event)
{
    pressed = event->button() == Qt::LeftButton;
}

void TImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed = false;
    if (click)
        emit clicked();
}

void OfferClickOnWindow(TImageControl *picture)
{
    picture->window()->setProperty(ClickedPicture, QVariant::fromValue(picture));
}
