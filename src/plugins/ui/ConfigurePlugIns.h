#pragma once

#include "platform/UserDialogs.h"
#include "plugins/PlugInConfiguration.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarnwick {

// "Configure PlugIn's": the list of plug-ins on the left, the current entry's name, author,
// note and path on the right, and New, Delete and Close.
class TConfigurePlugInsForm : public QDialog {
    Q_OBJECT
public:
    TConfigurePlugInsForm(QWidget* parent, TPlugInManager& plugIns, TUserDialogs& dialogs);

    QListWidget* ListBox() const { return list_; }
    QLineEdit* Field(int index) const; // 0 name, 1 author, 2 note, 3 path

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool Commit();
    void Fill(int selectRow);
    void ListBoxSelect();
    void EdNameChange(const QString& text);
    void ShowCurrent();
    void BtNewClick();
    void BtDeleteClick();
    void BtBrowseClick();
    void BtCloseClick();

    TPlugInConfiguration config_;
    TUserDialogs& dialogs_;
    bool filling_ = false;
    int editingRow_ = -1; // the line of the entry the fields show
    QListWidget* list_;
    QLineEdit *name_, *author_, *note_, *path_;
    QPushButton *browse_, *new_, *delete_, *close_;
};

} // namespace tarnwick
