#pragma once
// Puts the saving and opening of documents into the application once at start-up: the saving
// handlers of every new document window, the maker of document windows, and the bank import
// command.
#include "gui/document/docfilesenvironment.h"

class App;

namespace docfiles {

void install(App& app, DocFilesEnvironment environment = {});

}
