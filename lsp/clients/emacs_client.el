;;; emacs_client.el --- eglot through the README's Emacs snippet, in batch  -*- lexical-binding: t -*-
;; The module the environment names visited as a user visits it, eglot left to connect, the
;; point put on NAME in LINE, and M-? and M-. asked through xref as those keys ask: the places
;; compared with REFERENCES and DEFINITION ("module:line" each, the name standing there); then
;; a line put above the module's first, unsaved, and M-? asked again. Emacs leaves with status
;; 0 when the answers agree, 1 with the difference on stderr when not.
(require 'xref)

(defconst brenn-test-workspace default-directory "The folder Emacs started in.")

(defun brenn-test-fail (text)
  (message "emacs client: %s: %s" (getenv "FILE") text)
  (kill-emacs 1))

(defun brenn-test-place ()
  "\"module:line\" of point, or a note that NAME does not stand there."
  (let ((where (format "%s:%d" (file-relative-name buffer-file-name brenn-test-workspace)
                       (line-number-at-pos))))
    (if (looking-at-p (regexp-quote (getenv "NAME")))
        where
      (format "%s (at \"%s\")" where
              (buffer-substring-no-properties (point) (line-end-position))))))

(defun brenn-test-put-point (line)
  (switch-to-buffer (find-buffer-visiting (getenv "FILE")))
  (goto-char (point-min))
  (forward-line (1- line))
  (unless (search-forward (getenv "NAME") (line-end-position) t)
    (brenn-test-fail (format "%s is not in line %d" (getenv "NAME") line)))
  (goto-char (match-beginning 0)))

(defun brenn-test-references ()
  "The places M-? lists for point, as REFERENCES gives them."
  (mapconcat (lambda (item)
               (let ((marker (xref-location-marker (xref-item-location item))))
                 (with-current-buffer (marker-buffer marker)
                   (save-excursion
                     (goto-char marker)
                     (brenn-test-place)))))
             (xref-backend-references 'eglot (xref-backend-identifier-at-point 'eglot))
             " "))

(defun brenn-test-expect (what answer expected)
  (unless (equal answer expected)
    (brenn-test-fail (format "%s: %S, not %S" what answer expected))))

(let ((line (string-to-number (getenv "LINE")))
      (file (getenv "FILE")))
  (find-file file)
  ;; eglot-ensure connects once the command that visited the file ends.
  (run-hooks 'post-command-hook)
  (with-timeout (30 (brenn-test-fail "eglot did not connect"))
    (while (not (eglot-current-server))
      (accept-process-output nil 0.05)))
  (brenn-test-put-point line)
  (brenn-test-expect "references" (brenn-test-references) (getenv "REFERENCES"))
  (brenn-test-put-point line)
  (xref-find-definitions (xref-backend-identifier-at-point 'eglot))
  (brenn-test-expect "definition" (brenn-test-place) (getenv "DEFINITION"))
  ;; The places in the edited module one line further down, the others where they were.
  (brenn-test-put-point line)
  (goto-char (point-min))
  (insert "\n")
  ;; eglot sends the edit once the user has been idle a moment: its idle timer's work, done now.
  (eglot--signal-textDocument/didChange)
  (brenn-test-put-point (1+ line))
  (brenn-test-expect
   "references after an edit" (brenn-test-references)
   (mapconcat (lambda (where)
                (if (string-prefix-p (concat file ":") where)
                    (format "%s:%d" file (1+ (string-to-number (substring where (1+ (length file))))))
                  where))
              (split-string (getenv "REFERENCES") " ")
              " "))
  (eglot-shutdown (eglot-current-server))
  (kill-emacs 0))
