-- Every start asks whether any time is still stored in UTC (ending in 'Z'), to rewrite it in
-- local time. Without an index the question reads every event's and reminder's time; these
-- partial indexes hold only such rows, so at almost every start they are empty and answer at
-- once. Their condition is the start's own, word for word, so SQLite can use them.

CREATE INDEX IF NOT EXISTS idx_events_start_utc ON events(start_time) WHERE start_time LIKE '%Z';
CREATE INDEX IF NOT EXISTS idx_events_end_utc ON events(end_time) WHERE end_time LIKE '%Z';
CREATE INDEX IF NOT EXISTS idx_reminders_utc ON reminders(remind_at) WHERE remind_at LIKE '%Z';
