#pragma once

namespace ostrinel {

// Asks the desktop to open the maker's home page in the default browser. Reports
// nothing when no browser answers.
void OpenHomePage();

// Asks the desktop to start a new message to the maker's e-mail address in the default
// mail client. Reports nothing when no mail client answers.
void OpenMailClient();

}  // namespace ostrinel
