-- Early builds stored some event and reminder times in UTC with a trailing "Z",
-- while everything else is local wall-clock time. The date queries compare these
-- texts, so mixed forms break them: rewrite the UTC ones as local time.

UPDATE events SET start_time = strftime('%Y-%m-%dT%H:%M:%S', start_time, 'localtime')
    WHERE start_time LIKE '%Z';
UPDATE events SET end_time = strftime('%Y-%m-%dT%H:%M:%S', end_time, 'localtime')
    WHERE end_time LIKE '%Z';
UPDATE reminders SET remind_at = strftime('%Y-%m-%dT%H:%M:%S', remind_at, 'localtime')
    WHERE remind_at LIKE '%Z';

-- Series edits and deletes look events up by their rule.
CREATE INDEX IF NOT EXISTS idx_events_recurrence ON events(recurrence_id);
