-- Imported rows by source: filing uncategorised imports under their default category looks
-- for them at every start and after every import. Only rows with a source are indexed, so the
-- planner's own events and tasks cost nothing here, and the look-up no longer reads every row.

CREATE INDEX IF NOT EXISTS idx_events_source ON events(source, category_id)
    WHERE source IS NOT NULL;
CREATE INDEX IF NOT EXISTS idx_tasks_source ON tasks(source, category_id)
    WHERE source IS NOT NULL;
