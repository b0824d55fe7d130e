// EError: an error raised by a handler, shown to the user in the standard error box.
#pragma once

#include <QString>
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
