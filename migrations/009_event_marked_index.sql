-- Home's countdown looks for the first event worth counting down to (all day, or with a
-- sticker) in the next 120 days. Most events are neither, so without an index the question reads
-- every event of those months. This partial index holds only such events; its condition is the
-- question's own, word for word, so SQLite can use it.

CREATE INDEX IF NOT EXISTS idx_events_marked ON events(start_time)
    WHERE all_day = 1 OR COALESCE(icon, '') <> '';
