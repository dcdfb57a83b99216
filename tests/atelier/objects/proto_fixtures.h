// Prototype files in any layout for the tests: a script array of any stored count and bitset
// (or none), resistance arrays of any count and bitset, foreign header bytes and a tail.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include "atelier/objects/core/ProtoRecord.h"
#include "platform/Bytes.h"
#include "tests/support/ScriptedDialogs.h"

namespace protofix {

struct ArrayShape {
    bool present = true;
    std::vector<std::uint32_t> elements;   // stored elements, in order
    std::vector<std::uint32_t> bitset{0x1F, 0};
    std::uint32_t tag = 4;
};

struct ScriptShape {
    std::vector<atelier::ScriptEntry> stored;
    std::vector<std::uint32_t> bitset{0xFFFFFFFFu, 0xF};
};

struct Layout {
    std::uint32_t objectType = 6;
    std::uint32_t protoNumber = 8100;
    std::optional<ScriptShape> scripts;  // nothing: presence byte 0
    ArrayShape resist{true, {1, 2, 3, 4, 5}, {0x1F, 0}, 4};
    ArrayShape magic{true, {6, 7, 8, 9, 10}, {0x1F, 0}, 3};
    std::int32_t silentMove = 11;
    std::int32_t magicSilentMove = -12;
    std::vector<std::uint8_t> tail;      // bytes behind the 14 zero bytes
};

inline void pushU32(platform::Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

inline void pushArray(platform::Bytes& b, const ArrayShape& a)
{
    b.push_back(a.present ? 1 : 0);
    if (!a.present) return;
    pushU32(b, 4);
    pushU32(b, static_cast<std::uint32_t>(a.elements.size()));
    pushU32(b, a.tag);
    for (auto e : a.elements) pushU32(b, e);
    pushU32(b, static_cast<std::uint32_t>(a.bitset.size()));
    for (auto w : a.bitset) pushU32(b, w);
}

// A prototype with every foreign byte set to a recognisable pattern.
inline platform::Bytes build(const Layout& l)
{
    platform::Bytes b;
    for (std::size_t i = 0; i < atelier::kCommonOffset; ++i) b.push_back(std::uint8_t(0xA0 + i % 16));
    platform::putU32(b, atelier::kProtoNumberOffset, l.protoNumber, "number");
    platform::putU32(b, atelier::kObjectTypeOffset, l.objectType, "type");
    for (std::size_t i = 0; i + 1 < atelier::kCommonSize; ++i) b.push_back(std::uint8_t(i * 7));
    // Flag bytes hold only bits that have a box, so a resave keeps them.
    for (std::size_t o : {0x133u, 0x134u, 0x135u, 0x138u, 0x139u}) b[o] = 0;
    b[0x133] = 0x14;
    b[0x135] = 0x40;
    b.push_back(l.scripts ? 1 : 0);
    if (l.scripts) {
        pushU32(b, 12);
        pushU32(b, static_cast<std::uint32_t>(l.scripts->stored.size()));
        pushU32(b, atelier::kScriptArrayTag);
        for (const auto& e : l.scripts->stored) {
            pushU32(b, e.flags);
            for (auto c : e.counters) b.push_back(c);
            pushU32(b, e.script);
        }
        pushU32(b, static_cast<std::uint32_t>(l.scripts->bitset.size()));
        for (auto w : l.scripts->bitset) pushU32(b, w);
    }
    std::size_t item = b.size();
    for (std::size_t i = 0; i < atelier::kItemSize; ++i) b.push_back(std::uint8_t(0x30 + i));
    b[item + 0x04] = 3;     // body armor
    b[item + 0x0A] = 0x05;  // Identified, Is Magical
    b[item + 0x0B] = 0x24;  // Yellow Light, Persistent
    b[item + 0x0C] = 0x02;  // No Decay
    b[item + 0x5D] = 0x02;  // Medium Size
    pushArray(b, l.resist);
    pushArray(b, l.magic);
    pushU32(b, static_cast<std::uint32_t>(l.silentMove));
    pushU32(b, static_cast<std::uint32_t>(l.magicSilentMove));
    b.insert(b.end(), 14, 0);
    b.insert(b.end(), l.tail.begin(), l.tail.end());
    return b;
}

inline std::vector<atelier::ScriptEntry> entries(std::size_t n, std::uint32_t firstScript)
{
    std::vector<atelier::ScriptEntry> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        v[i].flags = 0x100 + static_cast<std::uint32_t>(i);
        v[i].counters = {std::uint8_t(i), 1, 2, 3};
        v[i].script = firstScript + static_cast<std::uint32_t>(i);
    }
    return v;
}

inline Layout canonical()
{
    Layout l;
    l.scripts = ScriptShape{entries(36, 1000), {0xFFFFFFFFu, 0xF}};
    return l;
}

// The offsets at which two files differ, a longer file's extra bytes included.
inline std::vector<std::size_t> differences(const platform::Bytes& a, const platform::Bytes& b)
{
    std::vector<std::size_t> d;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) d.push_back(i);
    return d;
}

// Types `text` into a box key by key, the way the keyboard does.
inline void typeText(QWidget* box, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// What a line box or a text box shows.
inline QString shownText(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
    return static_cast<QPlainTextEdit*>(box)->toPlainText();
}

// Empties a line box or a text box and types `text` into it key by key.
inline void retypeText(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->clear();
    else static_cast<QPlainTextEdit*>(box)->clear();
    typeText(box, text);
}

// The box refusing a typed text the game's code page cannot hold: an error under the window's
// `caption`, naming the text (`typed`, UTF-8) and the letter (`refused`, UTF-8).
inline void expectCodePageRefusal(const testsupport::AskedDialog& box, const char* caption, const char* typed,
                                  const char* refused)
{
    EXPECT_EQ(box.caption, caption);
    EXPECT_EQ(box.icon, platform::MsgIcon::Error);
    EXPECT_TRUE(box.text.contains(QString::fromUtf8(refused))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QString::fromUtf8(typed)));
}

} // namespace protofix
