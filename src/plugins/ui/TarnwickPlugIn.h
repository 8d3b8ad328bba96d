#pragma once

#include "platform/UserDialogs.h"
#include "plugins/PlugInRun.h"
#include "plugins/TarnwickInterface.h"

#include <QDialog>

#include <memory>

class QLabel;
class QSocketNotifier;

namespace tarnwick {

class TMapData;

// The plug-in author's test window: opens and fills the exchange block by hand, launches a
// plug-in, and shows the plug-in's messages without taking anything back.
class TTarnwickPlugInForm : public QDialog {
    Q_OBJECT
public:
    TTarnwickPlugInForm(QWidget* parent, const TMapData& map, TUserDialogs& dialogs);
    ~TTarnwickPlugInForm() override;

    QString StatusText() const;
    void OpenInterfaceClick();
    void CloseInterfaceClick();
    void LaunchClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void MessageArrived();

    const TMapData& map_;
    TUserDialogs& dialogs_;
    TTarnwickInterface interface_;
    std::unique_ptr<TPlugInProcess> process_;
    QSocketNotifier* notifier_ = nullptr;
    QLabel* status_;
};

} // namespace tarnwick
