-- Imported items (calendar feed, schedule and syllabus PDFs), event stickers and the day journal.

ALTER TABLE events ADD COLUMN source TEXT;
ALTER TABLE events ADD COLUMN external_id TEXT;
ALTER TABLE events ADD COLUMN icon TEXT;
-- A re-import updates the same row instead of adding a duplicate.
CREATE UNIQUE INDEX IF NOT EXISTS idx_events_external ON events(source, external_id)
    WHERE external_id IS NOT NULL;

ALTER TABLE tasks ADD COLUMN source TEXT;
ALTER TABLE tasks ADD COLUMN external_id TEXT;
ALTER TABLE tasks ADD COLUMN url TEXT;
ALTER TABLE tasks ADD COLUMN course TEXT;
CREATE UNIQUE INDEX IF NOT EXISTS idx_tasks_external ON tasks(source, external_id)
    WHERE external_id IS NOT NULL;

CREATE TABLE IF NOT EXISTS day_entries (
    date TEXT PRIMARY KEY,
    journal TEXT,
    stickers TEXT,
    updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);
