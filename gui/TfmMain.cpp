#include "TfmMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <utility>

#include "BatchResults.h"
#include "FileNames.h"
#include "HelpWindow.h"
#include "MessageBox.h"
#include "OstrinelVersion.h"
#include "SummaryModel.h"
#include "TFMAbout.h"
#include "TWaitForm.h"
#include "XmlView.h"

namespace ostrinel {
namespace {

// Wide enough for the five page titles with their counts.
const QSize kWindowSize(760, 560);
const QSize kButtonIconSize(24, 24);
constexpr int kRowHeight = 23;
constexpr int kItemColumnWidth = 200;
constexpr int kValueColumnWidth = 270;
constexpr int kKindColumnWidth = 190;
constexpr int kWhereColumnWidth = 170;
// Where the check box that makes the remove take everything keeps its state.
constexpr char kRemoveAllSetting[] = "remove/all";

// The window's settings, in the user's configuration folder (ostrinel/ostrinel-gui.conf).
QSettings Settings() {
  return QSettings(QStringLiteral("ostrinel"), QStringLiteral("ostrinel-gui"));
}

QPushButton* NewButton(const char* name, const QString& caption, const QIcon& icon, int height) {
  auto* button = new QPushButton(icon, caption);
  button->setObjectName(QString::fromLatin1(name));
  button->setIconSize(kButtonIconSize);
  button->setMinimumHeight(height);
  return button;
}

QTableView* NewSummaryList(const char* name, SummaryModel* model) {
  auto* list = new QTableView;
  list->setObjectName(QString::fromLatin1(name));
  list->setModel(model);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setShowGrid(true);
  list->setWordWrap(false);
  list->verticalHeader()->hide();
  list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list->verticalHeader()->setDefaultSectionSize(kRowHeight);
  // Dragging a divider resizes, a double click on it fits the column to its content
  // (QTableView's own), and a column is moved by dragging its title.
  QHeaderView* header = list->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setSectionsMovable(true);
  // The value takes what the window has to spare.
  header->setStretchLastSection(true);
  header->setHighlightSections(false);
  header->resizeSection(0, kItemColumnWidth);
  header->resizeSection(1, kValueColumnWidth);
  return list;
}

// A page of the page control, filled by content.
QWidget* NewPage(const char* name, QWidget* content) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content);
  return page;
}

}  // namespace

TfmMain::TfmMain(std::unique_ptr<MetadataEngine> engine, std::string full_view_folder,
                 QWidget* parent)
    : QMainWindow(parent),
      workflow_(std::make_unique<MetadataWorkflow>(std::move(engine), *this)),
      full_view_folder_(std::move(full_view_folder)),
      summary_model_(new SummaryModel(this)),
      info_model_(new SummaryModel(QStringLiteral("Key"), QStringLiteral("Value"), this)),
      wait_form_(new TWaitForm(this)) {
  setObjectName(QStringLiteral("fmMain"));
  auto* central = new QWidget;
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(NewPanel1());
  column->addWidget(NewPanel2(), 1);
  setCentralWidget(central);
  NewMainMenu();
  resize(kWindowSize);
  if (const QScreen* desktop = screen()) {
    move(desktop->availableGeometry().center() - rect().center());
  }
}

TfmMain::~TfmMain() {
  ForgetFullView();
}

QWidget* TfmMain::NewPanel1() {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("Panel1"));
  edName = new QLineEdit;
  edName->setObjectName(QStringLiteral("edName"));
  // A file dropped on the box is opened by the window, not pasted as text; the box
  // names the file the remove acts on, so it is not typed into.
  edName->setAcceptDrops(false);
  edName->setReadOnly(true);
  edName->setFocusPolicy(Qt::ClickFocus);
  BitBtn1 = NewButton("BitBtn1", QStringLiteral("Open File"),
                      style()->standardIcon(QStyle::SP_DialogOpenButton), 39);
  btnSaveChecked =
      NewButton("btnSaveChecked", QStringLiteral("Remove All Metadata Information And Save File"),
                style()->standardIcon(QStyle::SP_TrashIcon), 41);
  cbRemoveAll =
      new QCheckBox(QStringLiteral("Also remove document information and hidden metadata"));
  cbRemoveAll->setObjectName(QStringLiteral("cbRemoveAll"));
  cbRemoveAll->setChecked(Settings().value(kRemoveAllSetting, false).toBool());
  lbLeftHint = new QLabel;
  lbLeftHint->setObjectName(QStringLiteral("lbLeftHint"));
  lbLeftHint->setWordWrap(true);
  lbLeftHint->hide();
  connect(BitBtn1, &QPushButton::clicked, this, &TfmMain::BitBtn1Click);
  connect(cbRemoveAll, &QCheckBox::toggled, this, &TfmMain::RemoveAllToggled);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(20, 10, 20, 8);
  grid->addWidget(edName, 0, 0);
  grid->addWidget(BitBtn1, 0, 1);
  grid->addWidget(btnSaveChecked, 1, 0, 1, 2);
  grid->addWidget(cbRemoveAll, 2, 0, 1, 2);
  grid->addWidget(lbLeftHint, 3, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  return panel;
}

QWidget* TfmMain::NewPanel2() {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("Panel2"));
  PageControl1 = new QTabWidget;
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  VT = NewSummaryList("VT", summary_model_);
  WebBrowser1 = new XmlView;
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  VTInfo = NewSummaryList("VTInfo", info_model_);
  PageControl1->addTab(NewPage("TabSheet1", VT), QStringLiteral("Summary"));
  PageControl1->addTab(NewPage("TabSheet2", WebBrowser1), QStringLiteral("Full Metadata"));
  PageControl1->addTab(NewPage("TabSheet3", VTInfo), QStringLiteral("Document Information"));
  PageControl1->addTab(NewPage("TabSheet4", NewFindingsList()), QStringLiteral("Everything Found"));
  results_ = new BatchResults;
  connect(results_, &BatchResults::FileChosen, this, &TfmMain::OpenChosenRow);
  PageControl1->addTab(NewPage("TabResults", results_), QStringLiteral("Results"));
  PageControl1->setCurrentIndex(0);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl1);
  return panel;
}

// Kind, place and detail of each finding, one row each.
QWidget* TfmMain::NewFindingsList() {
  VTFound = new QTableWidget(0, 3);
  VTFound->setObjectName(QStringLiteral("VTFound"));
  VTFound->setHorizontalHeaderLabels(
      {QStringLiteral("Kind"), QStringLiteral("Where"), QStringLiteral("Detail")});
  VTFound->setSelectionBehavior(QAbstractItemView::SelectRows);
  VTFound->setEditTriggers(QAbstractItemView::NoEditTriggers);
  VTFound->setWordWrap(false);
  VTFound->verticalHeader()->hide();
  VTFound->verticalHeader()->setDefaultSectionSize(kRowHeight);
  VTFound->horizontalHeader()->setStretchLastSection(true);
  VTFound->horizontalHeader()->resizeSection(0, kKindColumnWidth);
  VTFound->horizontalHeader()->resizeSection(1, kWhereColumnWidth);
  return VTFound;
}

void TfmMain::NewMainMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  NewFileMenu(bar);
  QAction* m1 = bar->addAction(QStringLiteral("About"));
  m1->setObjectName(QStringLiteral("m1"));
  QAction* Help1 = bar->addAction(QStringLiteral("Help"));
  Help1->setObjectName(QStringLiteral("Help1"));
  // A shortcut of an action on the bar itself works through the window.
  Help1->setShortcut(QKeySequence::HelpContents);
  addAction(Help1);
  connect(m1, &QAction::triggered, this, &TfmMain::m1Click);
  connect(Help1, &QAction::triggered, this, &TfmMain::Help1Click);
}

void TfmMain::NewFileMenu(QMenuBar* bar) {
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("FileMenu"));
  const struct {
    const char* name;
    const char* text;
    QKeySequence keys;
    void (TfmMain::*slot)();
  } items[] = {
      {"OpenFileAction", "&Open File...", QKeySequence(Qt::CTRL | Qt::Key_O), &TfmMain::BitBtn1Click},
      {"OpenFolderAction", "Open &Folder...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
       &TfmMain::OpenFolderClick},
      {"RemoveAction", "&Remove Metadata", QKeySequence(Qt::CTRL | Qt::Key_R),
       &TfmMain::RemoveMetadata},
      {"QuitAction", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), nullptr},
  };
  for (const auto& item : items) {
    QAction* action = file->addAction(QString::fromLatin1(item.text));
    action->setObjectName(QString::fromLatin1(item.name));
    action->setShortcut(item.keys);
    if (item.slot == nullptr) {
      connect(action, &QAction::triggered, this, &QWidget::close);
    } else {
      connect(action, &QAction::triggered, this, [this, slot = item.slot] { (this->*slot)(); });
    }
  }
}

// Tab goes from Open through the remove and its check box to the pages.
void TfmMain::SetTabOrder() {
  setTabOrder(BitBtn1, btnSaveChecked);
  setTabOrder(btnSaveChecked, cbRemoveAll);
  setTabOrder(cbRemoveAll, PageControl1);
  BitBtn1->setFocus();
}

void TfmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) FormShow();
  shown_ = true;
}

// The full view is in memory; its file is of no more use once the window is closed.
void TfmMain::closeEvent(QCloseEvent* event) {
  ForgetFullView();
  QMainWindow::closeEvent(event);
}

void TfmMain::FormShow() {
  setWindowTitle(QStringLiteral(OSTRINEL_PRODUCT_NAME " " OSTRINEL_VERSION));
  connect(btnSaveChecked, &QPushButton::clicked, this, &TfmMain::RemoveMetadata);
  open_dialog_filter_ = QtNameFilter(kOpenDialogFilter);
  workflow_->SetCurrentFileName(std::string());
  setAcceptDrops(true);
  SetTabOrder();
}

void TfmMain::BitBtn1Click() {
  const QStringList names =
      QFileDialog::getOpenFileNames(this, QString(), QString(), open_dialog_filter_);
  std::vector<std::string> files;
  for (const QString& name : names) files.push_back(ToFileName(name));
  if (!files.empty()) OpenChosenFiles(files);
}

void TfmMain::OpenFolderClick() {
  const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Open Folder"));
  if (!folder.isEmpty()) OpenDroppedFiles({ToFileName(folder)});
}

// After an open of several files the remove cleans all of them.
void TfmMain::RemoveMetadata() {
  RunAction([this] {
    RemoveRequest request;
    request.all = cbRemoveAll->isChecked();
    if (results_->HoldsBatch()) {
      RemoveBatch(request);
    } else {
      RemoveCurrent(request);
    }
  });
}

void TfmMain::RemoveAllToggled(bool checked) {
  Settings().setValue(kRemoveAllSetting, checked);
  UpdateLeftHint();
}

void TfmMain::m1Click() {
  TFMAbout about(this);
  about.exec();
}

void TfmMain::Help1Click() {
  HelpWindow help(this);
  help.exec();
}

void TfmMain::OpenDroppedFiles(const std::vector<std::string>& names) {
  OpenNames(names, true);
}

void TfmMain::OpenChosenFiles(const std::vector<std::string>& names) {
  OpenNames(names, false);
}

void TfmMain::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFileNames(event->mimeData()->urls()).empty()) event->acceptProposedAction();
}

// The drop is taken at once and opened from the event loop, so the program the files
// come from is not held while they are opened.
void TfmMain::dropEvent(QDropEvent* event) {
  const std::vector<std::string> names = DroppedFileNames(event->mimeData()->urls());
  if (names.empty()) return;
  event->acceptProposedAction();
  QTimer::singleShot(0, this, [this, names] { OpenDroppedFiles(names); });
}

// A message box runs an event loop of its own, where a drop or a queued call may ask for
// another action before the one showing it has ended; such actions wait their turn.
void TfmMain::RunAction(std::function<void()> action) {
  if (working_) {
    waiting_actions_.push_back(std::move(action));
    return;
  }
  working_ = true;
  RunOneAction(action);
  while (!waiting_actions_.empty()) {
    const std::function<void()> next = std::move(waiting_actions_.front());
    waiting_actions_.pop_front();
    RunOneAction(next);
  }
  working_ = false;
}

// An error that escapes the workflow (memory ran out, say) ends the action: the windows
// are set back as the action found them and the general error report shows it.
void TfmMain::RunOneAction(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    wait_form_->ShowWaitWindow(false, false);
    summary_painting_held_ = 0;
    in_batch_ = false;
    holding_boxes_ = 0;
    VT->setUpdatesEnabled(true);
    ShowHeldBoxes();
    MessageBox::ErrorReport(this, QString::fromUtf8(error.what()));
  }
}

}  // namespace ostrinel
