;;; emacs_client.el --- eglot through the README's Emacs snippet, in batch  -*- lexical-binding: t -*-
;; The module the environment names visited as a user visits it, eglot left to connect, the
;; point put on NAME in LINE, and M-? and M-. asked through xref as those keys ask: the places
;; compared with REFERENCES and DEFINITION ("module:line" each, the name standing there).
;; Emacs leaves with status 0 when they agree, 1 with the difference on stderr when not.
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

(defun brenn-test-put-point ()
  (switch-to-buffer (find-buffer-visiting (getenv "FILE")))
  (goto-char (point-min))
  (forward-line (1- (string-to-number (getenv "LINE"))))
  (unless (search-forward (getenv "NAME") (line-end-position) t)
    (brenn-test-fail (format "%s is not in line %s" (getenv "NAME") (getenv "LINE"))))
  (goto-char (match-beginning 0)))

(find-file (getenv "FILE"))
;; eglot-ensure connects once the command that visited the file ends.
(run-hooks 'post-command-hook)
(with-timeout (30 (brenn-test-fail "eglot did not connect"))
  (while (not (eglot-current-server))
    (accept-process-output nil 0.05)))
(brenn-test-put-point)
(let ((references
       (mapconcat (lambda (item)
                    (with-current-buffer
                        (marker-buffer (xref-location-marker (xref-item-location item)))
                      (save-excursion
                        (goto-char (xref-location-marker (xref-item-location item)))
                        (brenn-test-place))))
                  (xref-backend-references 'eglot (xref-backend-identifier-at-point 'eglot))
                  " ")))
  (unless (equal references (getenv "REFERENCES"))
    (brenn-test-fail (format "references: %S, not %S" references (getenv "REFERENCES")))))
(brenn-test-put-point)
(xref-find-definitions (xref-backend-identifier-at-point 'eglot))
(let ((definition (brenn-test-place)))
  (unless (equal definition (getenv "DEFINITION"))
    (brenn-test-fail (format "definition: %S, not %S" definition (getenv "DEFINITION")))))
(eglot-shutdown (eglot-current-server))
(kill-emacs 0)
