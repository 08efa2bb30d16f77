#pragma once

#include <string>

#include "tools/account-server/FormBody.h"
#include "tools/account-server/ServerState.h"

namespace orvek::server {

// The stand-in of the social network's OAuth dialog ("/v2.8/dialog/oauth"), which the web sign-in
// opens in its web view. It has no login page: the player at the dialog is the one the options
// name (FacebookApp::dialogUser), and the dialog answers at once as the real one does once that
// player has decided: a redirect to the game's redirect address carrying the player's code, or
// the error redirect of a player who declined. A dialog opened for another app or another
// redirect address, or with nobody at it, answers a page saying so, as the real one shows an
// error page instead of sending the player anywhere.
class FacebookDialog {
 public:
  struct Result {
    int httpStatus = 302;
    // Where a redirect sends the player; empty for a page.
    std::string location;
    // A page's HTML; empty for a redirect.
    std::string page;
  };

  // The caller holds the state's lock.
  static Result answer(const ServerState& state, const FormBody& query);
};

}  // namespace orvek::server
