#pragma once

#include <QTableWidget>

#include <functional>
#include <utility>

// The response header grid: a "Key" and a "Value" column under a title row. With no rows appended it
// still shows one empty placeholder row, which the first appended row takes; every later row, empty
// or not, gets a row of its own. Keys are read-only, values editable. Each cell shows one line: a
// key wider than its column is cut with "…", and its tooltip holds the whole key.
class KeyValueGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit KeyValueGrid(QWidget* parent);

    void appendRow(const QString& key, const QString& value);
    // Appends `count` rows at once, row i being rowAt(i); as fast as the grid allows for a million.
    void appendRows(int count, const std::function<std::pair<QString, QString>(int)>& rowAt);
    // Removes every appended row, leaving the one empty row.
    void clearRows();

private:
    void setRow(int row, const QString& key, const QString& value);

    bool m_placeholderShown = true;
};
