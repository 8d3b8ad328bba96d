/*
 * Shows a TMapFairness result: one table row per player in seven columns, with the verdict lines
 * below. Show keeps a copy, rebuilds every row and clears the heat choice. Clicking a row toggles
 * whether that player is chosen and reports the choice through HeatChosen, where an empty optional
 * means none. Row indices follow the order of fairness_.Players, and the click handler relies on
 * that order.
 */
#include "dialogs/MapAnalysis.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/HelpBrowser.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

namespace tarnwick {

namespace {

// The titles are in the same order as the texts array built per row in Show.
constexpr std::array<const char*, 7> kColumns = {"Player",          "Start",   "Nearest gold",
                                                 "Within 20 steps", "By land", "Only by water",
                                                 "Only by air"};

// Joins player numbers with ", ", e.g. {2, 5} gives "2, 5"; an empty list shows "-".
QString Players(const std::vector<int>& players) {
    QStringList names;
    for (int p : players)
        names << QString::number(p);
    return names.isEmpty() ? QString("-") : names.join(", ");
}

// "1 step", "6 steps"
QString Counted(int n, const char* noun) {
    // Adds "s" for every count except 1, e.g. Counted(0, "mine") gives "0 mines".
    return QString("%1 %2%3").arg(n).arg(noun).arg(n == 1 ? "" : "s");
}

QString Cell(int x, int y) {
    return QString("(%1,%2)").arg(x).arg(y);
}

} // namespace

TMapAnalysisForm::TMapAnalysisForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Map Analysis");
    auto* column = new QVBoxLayout(this);
    // Starts with no rows; Show sets the row count.
    table_ = new QTableWidget(0, static_cast<int>(kColumns.size()), this);
    table_->setObjectName("TbPlayers");
    QStringList headers;
    for (const char* title : kColumns)
        headers << title;
    table_->setHorizontalHeaderLabels(headers);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With whole-row, single selection, the highlighted row marks the chosen player.
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setToolTip("Click a player to see its land distances on the map; click again to hide "
                       "them.");
    column->addWidget(table_, 1);
    verdicts_ = new QLabel(this);
    verdicts_->setObjectName("LbVerdicts");
    verdicts_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(verdicts_);
    column->addWidget(CloseHelpButtons(this, help::kMapAnalysis));
    // As large as the rows and columns, so that eight players show without a scroll bar.
    table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // cellClicked passes the row and the column; the slot takes only the row, which Qt allows.
    connect(table_, &QTableWidget::cellClicked, this, &TMapAnalysisForm::TbPlayersCellClicked);
}

void TMapAnalysisForm::Show(const TMapFairness& fairness) {
    // A copy is kept so that later clicks can map rows back to players.
    fairness_ = fairness;
    // The choice is cleared without calling HeatChosen.
    heatPlayer_.reset();
    table_->clearSelection();
    table_->setRowCount(static_cast<int>(fairness.Players.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const TPlayerFairness& p = fairness.Players[static_cast<std::size_t>(row)];
        // E.g. 6 steps to a mine at (10,4) holding 40000 gold gives "6 steps to (10,4), 40000
        // gold"; without a mine the cell reads "none by land".
        const QString nearest = p.NearestMine ? QString("%1 to %2, %3 gold")
                                                    .arg(Counted(p.NearestMine->Steps, "step"))
                                                    .arg(Cell(p.NearestMine->X, p.NearestMine->Y))
                                                    .arg(p.NearestMine->Gold)
                                              : QString("none by land");
        const std::array<QString, kColumns.size()> texts = {
            QString::number(p.Player),
            Cell(p.X, p.Y),
            nearest,
            QString("%1, %2 gold").arg(Counted(p.MinesNear, "mine")).arg(p.GoldNear),
            Players(p.LandReach),
            Players(p.WaterReach),
            Players(p.AirOnly)};
        // The table owns the new items and frees the ones they replace.
        for (std::size_t c = 0; c < texts.size(); ++c)
            table_->setItem(row, static_cast<int>(c), new QTableWidgetItem(texts[c]));
    }
    table_->resizeColumnsToContents();
    QStringList lines;
    for (const std::string& line : fairness.Verdicts)
        lines << QString::fromStdString(line);
    // With no players the table has zero rows, so this notice heads the verdicts.
    if (fairness.Players.empty())
        lines.prepend("No player has a start location.");
    verdicts_->setText(lines.join("\n"));
    // Grows the dialog to fit the new contents and never shrinks it.
    resize(size().expandedTo(sizeHint()));
}

void TMapAnalysisForm::TbPlayersCellClicked(int row) {
    // Ignores rows outside the stored players.
    if (row < 0 || row >= static_cast<int>(fairness_.Players.size()))
        return;
    const int player = fairness_.Players[static_cast<std::size_t>(row)].Player;
    // An optional equals an int only when it is set and holds that value. Clicking the chosen row
    // again therefore clears the choice, and any other row selects its player.
    if (heatPlayer_ == player) {
        heatPlayer_.reset();
        // Without clearing, the row would stay highlighted while no player is chosen.
        table_->clearSelection();
    } else {
        heatPlayer_ = player;
    }
    // HeatChosen may be left empty, so it is called only when set.
    if (HeatChosen)
        HeatChosen(heatPlayer_);
}

} // namespace tarnwick
