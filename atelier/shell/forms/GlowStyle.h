// The visual style "Glow" of the VorlaneAtelierGlow build: a dark style sheet with warm,
// glowing highlights.
#pragma once

#include <QString>

QString glowStyleSheet();
