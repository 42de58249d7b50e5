-- The calendar counts and ranks the events of a month's days from the indexes alone.
--
-- With the end and the all-day flag beside the start, the index that finds the events starting
-- in a range also tells whether each runs into a given day and where it sorts, so a month is
-- read without visiting rows scattered through the table. It serves every start-time range the
-- old start index served, which goes. The long-event index carries the start and the flag too.
-- Its WHERE term must stay word for word the one the event queries use.

DROP INDEX IF EXISTS idx_events_start;
CREATE INDEX IF NOT EXISTS idx_events_span ON events(start_time, end_time, all_day);

DROP INDEX IF EXISTS idx_events_long;
CREATE INDEX IF NOT EXISTS idx_events_long ON events(end_time, start_time, all_day)
    WHERE julianday(end_time) - julianday(start_time) > 1;
