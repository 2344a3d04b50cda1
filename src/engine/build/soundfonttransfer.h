#pragma once
// Hands a whole document to a SoundFont 2 creator: the bank texts, every instrument (name, bank,
// preset and the sample rows its zones play) and every sample row in the order the sample list
// shows, with the row's cells and its SampleSettings record. Only the creator's start routine
// asks for a file and writes.
//
// Throws BuildFailure (Plan) naming the sample when a sample row has no record: the bank's
// lists would no longer line up.
class Document;
class SF2Creator;

void transferSoundFont(const Document& document, SF2Creator& creator);
