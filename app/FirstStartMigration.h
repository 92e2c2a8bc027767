#pragma once

// The first start's import of old watch lists: each section of UserDef.ini
// in the config folder (the section name the list's name, key "key_temp"
// the securities as "market code;market code"; blanks or commas inside an
// entry) becomes a watch list under the block "自选". A flag in config.xml
// (VersionControl / V7.0 / FirstRun) makes it run once per config folder.

#include <string>
#include <vector>

class CStock;

// The whole step: checks the flag, imports when the file is there, clears
// the flag either way.
void RunFirstStartMigration();

// Imports every usable section of the file into the watch lists and saves
// them. 1 when the file's sections could be read, else 0 (nothing saved).
int ImportUserDefBlocks(const std::string& path);

// Appends the securities of one "key_temp" value. An entry whose security
// was in the list before this value is left out; repeats within the value
// are all appended. Entries without a code, or with a market id out of
// range, are skipped.
void ParseUserDefStockList(std::vector<CStock>& stocks, const std::string& value);

// True when the text holds an ASCII punctuation character or a blank. The
// text is walked by GBK characters, so a trail byte of a Chinese character
// never counts.
bool HasPunctuation(const std::string& name);
