// The text of an error that an art form shows in its box. The art core and the platform write
// their messages in the file-name encoding (UTF-8): paths as they are, game text decoded from
// its code page before it goes into a message.
#pragma once

#include <exception>

#include <QString>

inline QString artErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}
