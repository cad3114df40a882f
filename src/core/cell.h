#pragma once

#include <QDate>
#include <QString>

#include <variant>

// A table cell that holds nothing, a text, a number or a date, as the
// portfolio records' code letters and dates do.
struct Cell {
    std::variant<std::monostate, QString, double, QDate> value;

    Cell() = default;
    Cell(const QString &text) : value(text) {}
    Cell(double number) : value(number) {}
    Cell(const QDate &date) : value(date) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(value); }
    bool isText() const { return std::holds_alternative<QString>(value); }
    bool isNumber() const { return std::holds_alternative<double>(value); }
    bool isDate() const { return std::holds_alternative<QDate>(value); }

    QString text() const { return isText() ? std::get<QString>(value) : QString(); }
    double number() const { return isNumber() ? std::get<double>(value) : 0.0; }
    QDate date() const { return isDate() ? std::get<QDate>(value) : QDate(); }

    bool operator==(const Cell &) const = default;
};
