// The resistance and damage sub-forms: a grid of byte boxes, one row per array of the kind block
// and one column per element, whose handlers write the value straight into the bound array.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPushButton;

class ArrayGridForm : public QWidget {
    Q_OBJECT
public:
    using Row = std::array<std::uint32_t, 5>;
    // `normalised`: resistance boxes (NormalizeSignedNumber, "-" key); else damage boxes.
    ArrayGridForm(const QString& caption, const QStringList& rowLabels, const QStringList& columnLabels,
                  bool normalised, QWidget* parent = nullptr);

    // The arrays the rows write, in row order.
    void bindRows(const std::vector<Row*>& rows) { rows_ = rows; }
    // Every box shows its element whole; nothing is stored by showing it.
    void ShowValues();

    // Edit1.. row by row (row 0 columns 0..4 are Edit1..Edit5).
    QLineEdit* edit(int n) const { return Edits.at(static_cast<std::size_t>(n - 1)); }
    std::vector<QLineEdit*> Edits;
    QPushButton* Button1 = nullptr;  // "OK"

public slots:
    void EditChange(int box);  // 0-based box index
    void Button1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool normalised_;
    std::vector<Row*> rows_;
};
