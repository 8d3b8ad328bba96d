#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

namespace tarnwick {

// "Select Units": narrows the selection down to the lines left selected.
class TSelectUnitForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectUnitForm(QWidget* parent = nullptr);
    void Fill(const std::vector<std::string>& lines);
    std::vector<bool> Kept() const;
    QListWidget* ListBox() const { return list_; }

private slots:
    void BtAllClick();
    void BtNoneClick();
    void BtInvertClick();

private:
    QListWidget* list_;
};

} // namespace tarnwick
