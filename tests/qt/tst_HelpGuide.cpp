// The built-in guide as the user reaches it: the toolbar's Help button and every dialog's Help
// button open the page of their window, the pages are all there with their pictures, and a
// missing guide says where it was looked for.

#include "dialogs/HelpBrowser.h"
#include "dialogs/MapAnalysis.h"
#include "editor/ui/MapEdAbout.h"
#include "editor/ui/MapEdMain.h"
#include "editor/ui/MapView.h"
#include "scenario/MapData.h"
#include "support/EditorWindow.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace tarnwick {
namespace {

// The index of the toolbar button that opens the guide, as passed to ToolButton.
constexpr int kHelpButton = 21;

// Presses the Help button of the next modal dialog, then closes the dialog.
void PressHelpInTheNextDialog() {
    // A zero-time single shot runs when the event loop next turns. That happens inside the modal
    // dialog's own loop, so this must be called before the action that opens the dialog. A failing
    // ASSERT here leaves only the lambda, not the test.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Modal for the main window only, so that the guide can be read beside it.
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal) << dialog->windowTitle().toStdString();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        // Button texts keep their '&' mnemonic, so the match is against "&Help". Every button that
        // matches is clicked.
        for (QAbstractButton* button : buttons->buttons())
            if (button->text() == "&Help")
                button->click();
        // Rejecting ends the dialog's loop. The triggering call then returns, and the test can
        // read the topic that was opened.
        dialog->reject();
    });
}

class HelpGuideTest : public testing::TEditorWindowTest {
protected:
    // The guide is reached through THelpForm::Instance, not through the fixture. It is hidden
    // here, if it was made, so that it does not stay shown into the next test.
    ~HelpGuideTest() override {
        if (THelpForm::Instance() != nullptr)
            THelpForm::Instance()->hide();
    }
};

TEST_F(HelpGuideTest, EveryHelpButtonOpensTheTopicOfItsWindow) {
    ASSERT_TRUE(form->Initialised());
    form->ToolButton(kHelpButton)->click();
    ASSERT_NE(THelpForm::Instance(), nullptr);
    EXPECT_TRUE(THelpForm::Instance()->isVisible());
    EXPECT_EQ(THelpForm::Instance()->CurrentTopic().toStdString(), "index.html");
    EXPECT_TRUE(THelpForm::Instance()->Browser()->toPlainText().contains("Tarnwick Help"));
    // Following the first steps ends in a scenario that saves: they place a start location.
    EXPECT_TRUE(THelpForm::Instance()->Browser()->toPlainText().contains("Human Start Location"));

    // Each menu action's name, paired with the topic that its dialog's Help button should open,
    // with the anchor after '#'.
    const std::pair<const char*, const char*> dialogs[] = {
        {"New1", "properties.html#new"},
        {"MapProperties1", "properties.html#map"},
        {"PlayerProperties1", "properties.html#players"},
        {"StartingConditions1", "properties.html#starting"},
        {"UnitProperties1", "properties.html#units"},
        {"UpgradeProperties1", "properties.html#upgrades"},
        {"RestrictionProperties1", "properties.html#restrictions"},
        {"TestMapOptions1", "testmap.html"},
        {"NewRandomMap1", "randommaps.html"},
    };
    for (const auto& [item, topic] : dialogs) {
        // Queued before the trigger, because the trigger blocks until the dialog closes.
        PressHelpInTheNextDialog();
        form->Action(item)->trigger();
        EXPECT_EQ(THelpForm::Instance()->CurrentTopic().toStdString(), topic) << item;
    }
    // The Map Analysis window stays beside the map, with its own Help button.
    form->Action("MapAnalysis1")->trigger();
    // The analysis window is not modal, so its Help button is clicked directly, without a timer.
    for (QAbstractButton* button : form->AnalysisForm()->findChild<QDialogButtonBox*>()->buttons())
        if (button->text() == "&Help")
            button->click();
    EXPECT_EQ(THelpForm::Instance()->CurrentTopic().toStdString(), "properties.html#analysis");
    EXPECT_EQ(form->AnalysisForm()->windowModality(), Qt::NonModal);
    form->AnalysisForm()->close();
    // A unit's own dialog, reached with a right click.
    form->Map()->Units.push_back({4, 4, 92, 15, 40});
    PressHelpInTheNextDialog();
    // At 32 pixels per cell, the click at (160, 160) falls in cell (5, 5). That is one cell right
    // of and below the unit's recorded cell (4, 4).
    QTest::mouseClick(form->View(), Qt::RightButton, Qt::NoModifier, QPoint(5 * 32, 5 * 32));
    EXPECT_EQ(THelpForm::Instance()->CurrentTopic().toStdString(), "units.html#unit-dialogs");
}

TEST_F(HelpGuideTest, AboutNamesTheVersionAndTheCommit) {
    testing::WithDialog<TMapEdAboutForm>(*form, "About1", [](TMapEdAboutForm& about) {
        QStringList texts;
        for (const QLabel* label : about.findChildren<QLabel*>())
            texts << label->text();
        // All label texts are gathered, and one must equal the formatted line exactly. On failure
        // they are printed joined with '|'.
        EXPECT_TRUE(texts.contains(QString("Version %1, commit %2").arg(kVersionText, kCommitText)))
            << texts.join('|').toStdString();
        about.accept();
    });
}

TEST_F(HelpGuideTest, F1OpensTheContents) {
    ASSERT_TRUE(form->Initialised());
    // The main window is made active and pending events are handled first, so the key press
    // reaches it.
    form->activateWindow();
    QApplication::processEvents();
    QTest::keyClick(form.get(), Qt::Key_F1);
    ASSERT_NE(THelpForm::Instance(), nullptr);
    EXPECT_TRUE(THelpForm::Instance()->isVisible());
    EXPECT_EQ(THelpForm::Instance()->CurrentTopic().toStdString(), "index.html");
}

TEST_F(HelpGuideTest, TheGuideClosesWithTheMainWindow) {
    ASSERT_TRUE(form->Initialised());
    form->ToolButton(kHelpButton)->click();
    ASSERT_TRUE(THelpForm::Instance()->isVisible());
    // With WA_QuitOnClose off, an open guide does not keep the application running. Exit must
    // still hide it.
    EXPECT_FALSE(THelpForm::Instance()->testAttribute(Qt::WA_QuitOnClose));
    form->Action("Exit1")->trigger();
    EXPECT_FALSE(THelpForm::Instance()->isVisible());
}

TEST_F(HelpGuideTest, EveryPageAndPictureIsThereAndTheLinksStayInside) {
    const std::filesystem::path dir = HelpDirectory();
    for (const char* topic :
         {help::kContents, help::kPainting, help::kUnits, help::kUnitDialogs, help::kNewScenario,
          help::kMapProperties, help::kPlayerProperties, help::kStartingConditions,
          help::kUnitProperties, help::kUpgradeProperties, help::kRestrictions, help::kSaving,
          help::kSearch, help::kPlugIns, help::kCommandLine, help::kTestMap}) {
        THelpForm::ShowTopic(topic);
        QTextBrowser* browser = THelpForm::Instance()->Browser();
        EXPECT_EQ(THelpForm::Instance()->CurrentTopic().toStdString(), topic);
        // The HTML as the browser holds it, searched below for picture names and anchors.
        const QString html = browser->toHtml();
        // Every picture of the page loads (a missing one leaves a zero-sized image).
        for (const char* picture :
             {"main-window.png", "minimap.png", "find-replace.png", "unit-properties.png"}) {
            const QString name = picture;
            // A picture is checked only where the page's HTML names it. It must exist on disk in
            // the guide's directory and load as a resource of the browser's document.
            if (html.contains(name)) {
                EXPECT_TRUE(std::filesystem::exists(dir / name.toStdString()))
                    << name.toStdString();
                EXPECT_FALSE(browser->document()
                                 ->resource(QTextDocument::ImageResource, QUrl(name))
                                 .isNull())
                    << topic << ": " << picture;
            }
        }
        // section('#', 1) gives the part after '#', which is empty for a topic without an anchor.
        // With an anchor, the page must hold an element named by it or identified by it.
        const std::string place = QString(topic).section('#', 1).toStdString();
        if (!place.empty()) {
            EXPECT_TRUE(html.contains(QString::fromStdString("name=\"" + place + "\"")) ||
                        html.contains(QString::fromStdString("id=\"" + place + "\"")))
                << topic;
        }
    }
    // With external links off, every link opens inside the guide's browser.
    EXPECT_FALSE(THelpForm::Instance()->Browser()->openExternalLinks());
}

TEST_F(HelpGuideTest, ThePlugInPageLeadsToTheSdkPage) {
    THelpForm::ShowTopic(help::kPlugIns);
    QTextBrowser* browser = THelpForm::Instance()->Browser();
    const QString html = browser->toHtml();
    QString link;
    // Scans each href=" in turn, advancing 6 past each match. The last link whose target starts
    // with ../sdk/ is kept, cut at its closing quote.
    for (qsizetype from = 0; (from = html.indexOf("href=\"", from)) >= 0; from += 6)
        if (html.mid(from + 6).startsWith("../sdk/"))
            link = html.mid(from + 6).section('"', 0, 0);
    ASSERT_EQ(link.toStdString(), "../sdk/README.md");
    // Resolved against the page being shown, so the relative link reaches the SDK readme one
    // directory up.
    browser->setSource(browser->source().resolved(QUrl(link)));
    const QString text = browser->toPlainText();
    EXPECT_TRUE(text.contains("Writing a Tarnwick plug-in")) << text.left(200).toStdString();
    // A Markdown heading marker in the plain text would mean the readme was shown as source.
    EXPECT_FALSE(text.contains("# Writing")) << "shown as a page, not as its source";
    EXPECT_TRUE(text.contains("pkg-config --cflags --libs tarnwick-plugin"));
}

TEST_F(HelpGuideTest, AMissingGuideSaysWhereItWasLookedFor) {
    testing::TTempDir empty;
    setenv("TARNWICK_HELP_DIR", empty.Path().c_str(), 1);
    THelpForm::ShowTopic(help::kSearch);
    // The variable is removed right after the topic is shown, so later tests find the guide in its
    // usual place.
    unsetenv("TARNWICK_HELP_DIR");
    bool said = false;
    // A label counts only if it is visible within the guide window and names the full path of the
    // missing search.html.
    for (QLabel* label : THelpForm::Instance()->findChildren<QLabel*>())
        said = said || (label->isVisibleTo(THelpForm::Instance()) &&
                        label->text().contains(
                            QString::fromStdString((empty.Path() / "search.html").string())));
    EXPECT_TRUE(said);
}

} // namespace
} // namespace tarnwick
