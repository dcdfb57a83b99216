// The "Glow" style sheet.
#include "atelier/shell/forms/GlowStyle.h"

// Returns the constant dark style sheet of the program, with gold borders and highlights for
// menus, buttons, fields, check marks and group boxes.
QString glowStyleSheet()
{
    // The order of the rules matters. The QWidget rule also matches the subclasses, and the plain
    // QPushButton and field rules win over it just by standing later. The pressed rule follows the
    // hover rule for the same reason: a button held down is normally under the mouse too, and both
    // rules match it.
    return QStringLiteral(R"(
QWidget { background-color: #1e1b18; color: #f0e2c4; }
QMenuBar, QMenu { background-color: #2a2520; color: #f0e2c4; }
QMenuBar::item:selected, QMenu::item:selected { background-color: #7a5a2a; }
QMenu::item:disabled { color: #8c7c60; }
QPushButton {
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5a4630, stop:1 #3a2c1e);
    border: 1px solid #c89b4a; border-radius: 5px; padding: 4px 10px;
}
QPushButton:hover { border: 1px solid #ffd37a; background-color: #6b5336; }
QPushButton:pressed { background-color: #2c2117; }
QPushButton:disabled { color: #7d705c; border-color: #5a4a36; }
QLineEdit, QTextEdit, QPlainTextEdit, QListWidget, QComboBox, QSpinBox {
    background-color: #12100e; border: 1px solid #8a6a3a; selection-background-color: #b8862e;
}
QWidget:disabled { color: #7d705c; }
QCheckBox::indicator, QRadioButton::indicator {
    width: 11px; height: 11px; border: 1px solid #c89b4a; background-color: #12100e;
}
QRadioButton::indicator { border-radius: 6px; }
QCheckBox::indicator:checked, QRadioButton::indicator:checked { background-color: #e0b05a; }
QCheckBox::indicator:disabled, QRadioButton::indicator:disabled { border-color: #5a4a36; }
QGroupBox { border: 1px solid #c89b4a; border-radius: 6px; margin-top: 10px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; color: #ffd37a; }
)");
}
