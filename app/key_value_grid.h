#pragma once

#include <QTableWidget>

// The response header grid: a "Key" and a "Value" column under a title row. With no rows appended it
// still shows one empty row, which the first appended row fills. Keys are read-only, values editable.
class KeyValueGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit KeyValueGrid(QWidget* parent);

    void appendRow(const QString& key, const QString& value);
    // Removes every appended row, leaving the one empty row.
    void clearRows();

    int appendedRowCount() const { return m_appendedRows; }

private:
    void setRow(int row, const QString& key, const QString& value);

    int m_appendedRows = 0;
};
