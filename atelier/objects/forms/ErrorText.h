// The text of an error that a form of the ateliers shows in its box.
#pragma once

#include <exception>

#include <QString>

// The platform's one rule (platform::errorMessage): a message is text in the file-name encoding,
// the file names it quotes as their bytes and the game text it quotes converted when it was made.
QString errorText(const std::exception& e);
