/*
 * Builds the question box: a wrapped label above one row of same-width buttons. Each button stores
 * its index as the result and then accepts the dialog. Layout places everything by hand and fixes
 * the window size. Escape clicks the cancel button when its index is valid, and any other close
 * sets the result to -1.
 */
#include "editor/ui/MyMessage.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tarnwick {

namespace {
constexpr int kMargin = 8;
constexpr int kGapBelowText = 15;
constexpr int kGapBelowButtons = 5;
constexpr int kTextWidth = 320;
} // namespace

TMyMessageForm::TMyMessageForm(QWidget* parent, const QString& caption, const QString& text,
                               const QString& buttons, int cancelIndex, int defaultIndex)
    : QDialog(parent), cancelIndex_(cancelIndex) {
    setWindowTitle(caption.isEmpty() ? QString("Message") : caption);
    text_ = new QLabel(text, this);
    text_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text_->setWordWrap(true);
    QStringList captions = buttons.split('|');
    if (!captions.isEmpty() && captions.back().isEmpty())
        captions.removeLast(); // a trailing bar adds no button
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QPushButton(captions[i], this);
        connect(button, &QPushButton::clicked, this, [this, i] {
            result_ = i;
            accept();
        });
        if (i == defaultIndex)
            button->setDefault(true);
        buttons_.push_back(button);
    }
    Layout();
}

void TMyMessageForm::Layout() {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (QPushButton* button : buttons_)
        widest = std::max(widest, metrics.horizontalAdvance(button->text().remove('&')));
    const int w = widest + 5 + 16; // caption width + 5, plus the button's own frame
    // The count is at least 1, so the slot division below never divides by zero.
    const int count = std::max<int>(1, static_cast<int>(buttons_.size()));
    // The width is the larger of the text width with its margins and the button row; with three
    // buttons 100 wide, (100+8)*3+8 = 332 is less than 320+16 = 336, so the text sets the width.
    const int clientWidth = std::max(kTextWidth + 2 * kMargin, (w + kMargin) * count + kMargin);
    const int textHeight = text_->heightForWidth(clientWidth - 2 * kMargin);
    text_->setGeometry(kMargin, kMargin, clientWidth - 2 * kMargin, textHeight);
    const int top = kMargin + textHeight + kGapBelowText;
    // Each button gets an equal slot and is centred in it; with width 336 and three buttons, a
    // slot is (336-8)/3 = 109 and a 100-wide button sits at 109*i + 8 + 4.
    const int slot = (clientWidth - kMargin) / count;
    int height = top;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        QPushButton* button = buttons_[i];
        const int left = slot * static_cast<int>(i) + kMargin + (slot - w) / 2;
        button->setGeometry(left, top, w, button->sizeHint().height());
        // The height comes from the last button; with no buttons the window ends at the gap below
        // the text.
        height = top + button->height();
    }
    setFixedSize(clientWidth, height + kGapBelowButtons);
}

void TMyMessageForm::keyPressEvent(QKeyEvent* event) {
    // Escape presses the cancel button, where the box has one.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        cancelIndex_ >= 0 && cancelIndex_ < static_cast<int>(buttons_.size())) {
        buttons_[static_cast<std::size_t>(cancelIndex_)]->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMyMessageForm::reject() {
    // Closed without a button.
    result_ = -1;
    QDialog::reject();
}

} // namespace tarnwick
