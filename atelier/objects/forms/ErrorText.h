// The text of an error that a form of the ateliers shows in its box.
#pragma once

#include <exception>

#include <QString>

// A refused game text (platform::UnrepresentableText) names the text and its character in
// Unicode; the other errors of the cores hold the Windows-1252 bytes of the names they quote.
QString errorText(const std::exception& e);
