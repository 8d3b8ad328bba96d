#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QListWidget;

namespace tarnwick {

// The layer viewer: one map layer as a table of hexadecimal numbers.
class TInfoForm : public QWidget {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget* parent = nullptr);
    void ShowLines(const std::vector<std::string>& lines);
    QListWidget* List() const { return list_; }

private:
    QListWidget* list_;
};

} // namespace tarnwick
