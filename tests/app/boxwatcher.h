// SPDX-License-Identifier: MIT
// What the error-box tests share: a watcher that takes up every error box as it opens, and
// writing a file of given bytes.
#pragma once

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <functional>

inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

/// Takes up every error box as it opens: notes its text and whether it shows it as plain text,
/// and closes it with OK.
class TBoxWatcher
{
  public:
    explicit TBoxWatcher(std::function<void(const QString &)> shown = {}) : onShown(shown)
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            texts << box->text();
            plain << (box->textFormat() == Qt::PlainText && label != nullptr &&
                      label->textFormat() == Qt::PlainText);
            box->accept();
            if (onShown)
                onShown(texts.back());
        });
        timer.start(10);
    }

    QStringList texts;
    QList<bool> plain;

  private:
    QTimer timer;
    std::function<void(const QString &)> onShown;
};
