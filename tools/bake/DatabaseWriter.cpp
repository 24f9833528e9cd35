/*
 * Builds the story and stage tables in a fresh SQLite file beside the target, then renames that
 * file over it. Rows go in through two prepared inserts, in the order of the vectors given.
 */
#include "tools/bake/DatabaseWriter.h"

#include <system_error>

#include "tools/bake/BakeError.h"
#include "tools/bake/Database.h"

namespace bake {
namespace fs = std::filesystem;

void DatabaseWriter::Write(const fs::path& file, const std::vector<StoryRecipe>& stories,
                           const std::vector<StageRow>& stages) {
    fs::path temp = file;
    temp += ".tmp";
    std::error_code ec;
    // A file left by an interrupted run would already hold the tables, and CREATE TABLE would fail
    // on it.
    fs::remove(temp, ec);
    {
        Database db(temp, false);
        // No journal file and one transaction: the bytes depend only on the rows.
        db.Exec("PRAGMA journal_mode=OFF");
        db.Exec("BEGIN");
        db.Exec("CREATE TABLE StoryData (id INTEGER, name TEXT, description TEXT)");
        db.Exec("CREATE TABLE StageData (id INTEGER PRIMARY KEY AUTOINCREMENT, picture_name TEXT, "
                "story_id INTEGER, order_in_story INTEGER)");
        db.Exec("CREATE INDEX StageData_story_order ON StageData (story_id, order_in_story)");
        auto story = db.Prepare("INSERT INTO StoryData (id, name, description) VALUES (?, ?, ?)");
        for (auto& s : stories) {
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(story.get());
            sqlite3_bind_int(story.get(), 1, s.id);
            sqlite3_bind_text(story.get(), 2, s.name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(story.get(), 3, s.description.c_str(), -1, SQLITE_TRANSIENT);
            db.Step(story.get());
        }
        auto stage = db.Prepare("INSERT INTO StageData (picture_name, story_id, order_in_story) VALUES (?, ?, ?)");
        // No id is bound, so the rows are numbered 1, 2, 3 in vector order; reordering the stages
        // changes their ids.
        for (auto& s : stages) {
            sqlite3_reset(stage.get());
            sqlite3_bind_text(stage.get(), 1, s.pictureName.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(stage.get(), 2, s.storyId);
            sqlite3_bind_int(stage.get(), 3, s.order);
            db.Step(stage.get());
        }
        db.Exec("COMMIT");
    }
    // By now the block has ended: the statements were finalized first, then the connection closed.
    fs::rename(temp, file, ec);
    if (ec) throw BakeError("cannot write " + file.string() + ": " + ec.message());
}

}  // namespace bake
