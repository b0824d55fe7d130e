// SPDX-License-Identifier: MIT
// EError: an error raised by a handler, shown to the user in the standard error box.
#pragma once

#include <QString>
#include <new>
#include <stdexcept>

class EError : public std::runtime_error
{
  public:
    explicit EError(const QString &message)
        : std::runtime_error(message.toStdString()), text(message)
    {}
    const QString &Message() const { return text; }

  private:
    QString text;
};

/// The message of any error that ends a handler: an EError's own, the platform's "Out of memory"
/// for a failed allocation, and the description of any other standard exception.
inline QString ErrorMessage(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const EError *>(&error))
        return own->Message();
    if (dynamic_cast<const std::bad_alloc *>(&error) != nullptr)
        return QStringLiteral("Out of memory");
    return QString::fromLocal8Bit(error.what());
}
