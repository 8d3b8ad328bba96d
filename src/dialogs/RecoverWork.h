#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tarnwick {

// One recovery copy as the window shows it.
struct TRecoverEntry {
    QString Name;    // the scenario's file, or "unnamed"
    QString Time;    // when the copy was written
    QImage Picture;  // the map; null when the copy cannot be read
    QString Problem; // why the copy cannot be opened, or empty
};

// "Recover Unsaved Work": the copies an editor left behind when it ended without saving, each
// with its scenario's name, its time and a picture of the map. Open (the default) opens the
// chosen copy; Keep for Later leaves it for the next start; Discard removes it. Closing the
// window keeps every copy still listed.
class TRecoverWorkForm : public QDialog {
    Q_OBJECT
public:
    TRecoverWorkForm(QWidget* parent, std::vector<TRecoverEntry> entries);

    // What the user did with each copy, by its index in the entries given.
    std::function<bool(int index)> OpenRequested; // true when the copy opened
    std::function<void(int index)> DiscardRequested;

    // The picture of an entry arrives when it is made; a problem found disables Open for it.
    void SetPicture(int index, const QImage& picture, const QString& problem);
    bool AllPicturesArrived() const { return arrived_ == entries_.size(); }

    QListWidget* LbCopies() const { return list_; }
    QPushButton* BtOpen() const { return open_; }
    QPushButton* BtKeep() const { return keep_; }
    QPushButton* BtDiscard() const { return discard_; }

private slots:
    void BtOpenClick();
    void BtKeepClick();
    void BtDiscardClick();
    void LbCopiesChange();

private:
    QListWidgetItem* RowOfEntry(int index) const;
    // The entry index of the chosen row, or -1.
    int ChosenEntry() const;
    // The chosen row leaves the list; the window closes when none is left.
    void DropChosenRow();

    std::vector<TRecoverEntry> entries_;
    std::size_t arrived_ = 0;
    QListWidget* list_;
    QPushButton* open_;
    QPushButton* keep_;
    QPushButton* discard_;
};

} // namespace tarnwick
