-- Indexes for the calendar's reads and for reminder look-ups by event.
--
-- The day and range queries find the events that touch a range through idx_events_start,
-- looking back one day before the range. Events longer than a day that started earlier
-- come from this small partial index, so no query has to scan every older event.
-- The WHERE term must stay word for word the one the event queries use.

CREATE INDEX IF NOT EXISTS idx_events_long ON events(end_time)
    WHERE julianday(end_time) - julianday(start_time) > 1;

-- Finding, replacing and deleting an event's reminders, and the cascade when an event is
-- deleted, look reminders up by event: without this index each of them scans every reminder.
CREATE INDEX IF NOT EXISTS idx_reminders_event ON reminders(event_id);
