#pragma once
// The help window: HTML topics shipped with the program, shown in a QTextBrowser. Topic files
// are named by their help context number ("5030.html"); "contents.html" is the table of
// contents. One window serves the whole program; it is made on first use and closed by Quit
// (when the program ends).
//
// The help folder is the first of: the folder set with SetHelpFolder; "help" next to the
// executable; "../share/orvex/help" from it; the help folder of the build tree. A folder
// counts when it holds contents.html.

#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

class THelpWindow : public QWidget {
  Q_OBJECT
public:
  static constexpr const char* ContentsFile = "contents.html";

  // Shows the topic of the context number (the contents when there is no such topic) and
  // brings the window to the front, in front of the dialog that asked for it too.
  static THelpWindow* ShowTopic(quint32 context);
  static THelpWindow* ShowContents();
  // Closes the help window, if any.
  static void Quit();
  // The help window if one is open, else nullptr.
  static THelpWindow* Current();

  static QString HelpFolder();
  // Overrides the search above (empty: search again).
  static void SetHelpFolder(const QString& folder);
  // The file of the topic, or the contents file when the topic has none.
  static QString TopicFile(quint32 context);

  QTextBrowser* Browser() const { return View; }
  QUrl Source() const;

private:
  THelpWindow();
  static THelpWindow* Open();
  void Show(const QString& file);
  // Makes the window fit the available area of the asking window's screen and places it there:
  // centred on that window the first time, moved only as far as needed later.
  void FitOnScreen();

  QTextBrowser* View;
  bool Placed = false;  // placed on a screen once
};
